# The sound mixer rendering a module against libxmp and libopenmpt rendering the same one.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBXMP REQUIRED IMPORTED_TARGET libxmp)
pkg_check_modules(LIBOPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
add_executable(sound_bench ${CMAKE_CURRENT_SOURCE_DIR}/sound/sound_bench.cpp)
target_include_directories(sound_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(sound_bench PRIVATE sound benchmark::benchmark PkgConfig::LIBXMP
                      PkgConfig::LIBOPENMPT)
