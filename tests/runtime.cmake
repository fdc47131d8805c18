vexel_test(runtime_tests LIBS vexel_runtime DIRS
  core/vexel/src/common/lang
  core/vexel/src/common/util
  core/vexel/src/common/io
  core/vexel/src/common/microedition/rms
  core/vexel/src/win/lang
  core/vexel/src/win/io)
if(TARGET runtime_tests)
  # Archive tests build zips with zlib and cross-check with libarchive's zip writer.
  find_package(ZLIB REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)
  # The archive stop test pushes a close of the window into SDL.
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  target_link_libraries(runtime_tests PRIVATE ZLIB::ZLIB PkgConfig::LIBARCHIVE PkgConfig::SDL2)
  target_compile_definitions(runtime_tests PRIVATE
    RUNTIME_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/core/vexel/src/common/io/fixtures")
endif()
