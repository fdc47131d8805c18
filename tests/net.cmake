# Networking and messaging: connections, SMS messaging and their platform stand-ins.
vexel_test(net_tests LIBS platform DIRS
  platform/net
  platform/messaging)
