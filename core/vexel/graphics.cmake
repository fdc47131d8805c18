# Raster graphics: images and their decoding, the image factory, the graphics context and the
# system fonts, over the raster library and the platform's text output.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)

file(GLOB VEXEL_RASTER_IMAGE_SOURCES CONFIGURE_DEPENDS
  ${VEXEL_SRC}/razterizer/microedition/lcdui/*.cpp)
add_library(vexel_graphics STATIC
  ${VEXEL_RASTER_IMAGE_SOURCES}
  ${VEXEL_SRC}/graphics_common/microedition/lcdui/DImage.cpp
  ${VEXEL_SRC}/graphics_common/microedition/lcdui/DImageFactory.cpp
  ${VEXEL_SRC}/win/microedition/lcdui/DCharMask.cpp
  ${VEXEL_SRC}/win/microedition/lcdui/DFont.cpp
  ${VEXEL_SRC}/win/microedition/lcdui/DFontHost.cpp
  ${VEXEL_SRC}/win/microedition/lcdui/FontSizes.cpp
  ${VEXEL_SRC}/win/microedition/lcdui/GdiFontRenderer.cpp)
target_link_libraries(vexel_graphics
  PUBLIC vexel_runtime raster platform
  PRIVATE PkgConfig::PNG JPEG::JPEG GIF::GIF)
