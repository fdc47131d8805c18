# Networking and messaging: connections, SMS messaging and their platform stand-ins.
vexel_test(net_tests LIBS vexel_net DIRS
  core/vexel/src/common/microedition/io
  core/vexel/src/win/microedition/io
  core/vexel/src/common/wireless/messaging
  core/vexel/src/win/wireless/messaging
  platform/net
  platform/messaging)
