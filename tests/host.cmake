# The application host: command line, key maps, display drivers, the engine's life cycle, the
# display and canvas, on the headless backend; one smoke run on SDL's dummy video driver. The
# canvas tests live beside the engine's: the lcdui test folder belongs to the font tests.
vexel_test(host_tests LIBS vexel_host DIRS
  core/vexel/src/win
  core/vexel/src/win/microedition/midlet)
# The smoke run pushes events into SDL.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
if(TARGET host_tests)
  target_link_libraries(host_tests PRIVATE PkgConfig::SDL2)
endif()
