vexel_test(platform_tests LIBS platform DIRS
  platform/device
  platform/files
  platform/module
  platform/registry
  platform/system
  platform/time)
