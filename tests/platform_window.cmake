vexel_test(platform_window_tests LIBS platform DIRS
  platform/window
  platform/gdi
  platform/display
  platform/hardware
  platform/modules
  platform/input
  platform/backend)
# The SDL key table's test pushes events into SDL; the message box watcher's decisions are
# tested apart from its X connection.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
if(TARGET platform_window_tests)
  target_link_libraries(platform_window_tests PRIVATE PkgConfig::SDL2)
  target_include_directories(platform_window_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/src)
endif()
