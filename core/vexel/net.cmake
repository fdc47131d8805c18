# Networking and messaging: the connector, HTTP and socket connections, SMS messaging.
file(GLOB VEXEL_NET_SOURCES CONFIGURE_DEPENDS
  ${VEXEL_SRC}/common/microedition/io/*.cpp
  ${VEXEL_SRC}/win/microedition/io/*.cpp
  ${VEXEL_SRC}/common/wireless/messaging/*.cpp
  ${VEXEL_SRC}/win/wireless/messaging/*.cpp)

add_library(vexel_net STATIC ${VEXEL_NET_SOURCES})
target_link_libraries(vexel_net PUBLIC vexel_runtime platform)
