vexel_test(gamelib_tests LIBS gamelib DIRS
  projects/gamelib/gamelib
  projects/zelvar/src/soundmanager/gamelib)
if(TARGET gamelib_tests)
  # The asset tests build their archives and images with zlib.
  find_package(ZLIB REQUIRED)
  target_link_libraries(gamelib_tests PRIVATE ZLIB::ZLIB)
endif()
