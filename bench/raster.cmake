# The raster library's hottest loops against memcpy and pixman on the same pixels.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
file(GLOB RASTER_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/raster/*.cpp)
add_executable(raster_bench ${RASTER_BENCH_SOURCES})
target_link_libraries(raster_bench PRIVATE raster benchmark::benchmark PkgConfig::PIXMAN)
