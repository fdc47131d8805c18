# The game program's frames (main menu, help page, play) on the headless backend against a
# full-screen RGB565 copy of the same size, with the start-up CPU time and peak resident size.
if(TARGET game_data AND TARGET zelvar_program_resources)
  file(GLOB GAME_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/game/*.cpp)
  add_executable(game_bench ${GAME_BENCH_SOURCES})
  target_include_directories(game_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(game_bench PRIVATE zelvar_program_resources zelvar_app zelvar_menus
    zelvar_gameplay benchmark::benchmark)
  target_compile_definitions(game_bench PRIVATE GAME_DATA="${GAME_DATA}")
  add_dependencies(game_bench game_data)
endif()
