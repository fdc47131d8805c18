# The widget toolkit's mark-up text on hostile sizes: shortening an over-long word to a width,
# decoding entities, and token tables whose tokens name others twice.
file(GLOB GUILIB_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/guilib/*.cpp)
add_executable(guilib_bench ${GUILIB_BENCH_SOURCES})
target_include_directories(guilib_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(guilib_bench PRIVATE guilib benchmark::benchmark)
