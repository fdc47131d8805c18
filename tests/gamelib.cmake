vexel_test(gamelib_tests LIBS gamelib DIRS
  support/no_application
  projects/gamelib/gamelib
  projects/zelvar/src/soundmanager/gamelib)
if(TARGET gamelib_tests)
  # The asset tests build their archives and images with zlib.
  find_package(ZLIB REQUIRED)
  target_link_libraries(gamelib_tests PRIVATE ZLIB::ZLIB)
endif()
if(TARGET gamelib_tests AND TARGET game_data)
  # The asset classes are also run over the generated data set (built with the default target),
  # whose screen families the game and the generator share.
  target_compile_definitions(gamelib_tests PRIVATE GAME_DATA="${GAME_DATA}")
  add_dependencies(gamelib_tests game_data)
  target_include_directories(gamelib_tests PRIVATE ${PROJECT_SOURCE_DIR}/projects/zelvar/src)
endif()
vexel_game_statics(gamelib_tests projects/gamelib)
