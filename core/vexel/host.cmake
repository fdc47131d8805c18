# The application host: entry and configuration, the engine with its window and message loop,
# input translation, the display drivers and frame push, and the application, display and
# canvas classes of the mobile profile.
file(GLOB VEXEL_HOST_SOURCES CONFIGURE_DEPENDS
  ${VEXEL_SRC}/win/*.cpp
  ${VEXEL_SRC}/win/microedition/midlet/*.cpp
  ${VEXEL_SRC}/win/microedition/lcdui/DDisplay*.cpp
  ${VEXEL_SRC}/win/microedition/lcdui/DCanvas*.cpp)

add_library(vexel_host STATIC ${VEXEL_HOST_SOURCES})
target_link_libraries(vexel_host PUBLIC vexel_runtime vexel_graphics vexel_media vexel_net display
                                        raster platform)
