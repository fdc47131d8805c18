vexel_test(platform_window_tests LIBS platform DIRS
  platform/window
  platform/gdi
  platform/display
  platform/hardware
  platform/modules
  platform/input
  platform/backend)
