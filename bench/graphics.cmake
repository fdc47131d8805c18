# Image decoding through the image factory against a minimal decode loop of the same library,
# on the decoder fixtures and a photo-sized PNG and JPEG.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_PNG REQUIRED IMPORTED_TARGET libpng)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
file(GLOB GRAPHICS_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/graphics/*.cpp)
add_executable(graphics_bench ${GRAPHICS_BENCH_SOURCES})
target_link_libraries(graphics_bench PRIVATE vexel_graphics benchmark::benchmark PkgConfig::BENCH_PNG
  JPEG::JPEG GIF::GIF)
target_compile_definitions(graphics_bench PRIVATE
  GRAPHICS_IMAGES="${CMAKE_SOURCE_DIR}/tests/core/vexel/src/razterizer/microedition/lcdui/images")
