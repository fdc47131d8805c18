# The runtime's zip reader against libarchive reading the same archive.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)
file(GLOB RUNTIME_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/runtime/*.cpp)
add_executable(runtime_bench ${RUNTIME_BENCH_SOURCES})
target_link_libraries(runtime_bench PRIVATE vexel_runtime benchmark::benchmark
  PkgConfig::LIBARCHIVE)
