vexel_test(runtime_tests LIBS vexel_runtime DIRS
  core/vexel/src/common/lang
  core/vexel/src/common/util
  core/vexel/src/common/io
  core/vexel/src/common/microedition/rms
  core/vexel/src/win/lang
  core/vexel/src/win/io)
