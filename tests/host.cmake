# The application host: command line, key maps, display drivers, the engine's life cycle, the
# display and canvas, on the headless backend; one smoke run on SDL's dummy video driver. The
# canvas tests live beside the engine's: the lcdui test folder belongs to the font tests.
vexel_test(host_tests LIBS vexel_host DIRS
  core/vexel/src/win
  core/vexel/src/win/microedition/midlet)
