# The peak resident size of the game program over a whole scripted game, from the scripted runs
# of the game's tests (compiled from their place: they also stand in for the program's factory).
if(TARGET game_data AND TARGET zelvar_program_resources)
  set(GAME_SCRIPT_DIR ${CMAKE_SOURCE_DIR}/tests/projects/zelvar/src/zelvar/program)
  add_executable(game_memory_bench game_memory/GameMemoryBench.cpp
    ${GAME_SCRIPT_DIR}/ScriptedRun.cpp ${GAME_SCRIPT_DIR}/GameScenarios.cpp
    ${GAME_SCRIPT_DIR}/ChildRun.cpp)
  target_include_directories(game_memory_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GAME_MEMORY_PNG REQUIRED IMPORTED_TARGET libpng)
  target_link_libraries(game_memory_bench PRIVATE zelvar_program_resources zelvar_app zelvar_menus
    zelvar_gameplay benchmark::benchmark PkgConfig::GAME_MEMORY_PNG)
  target_compile_definitions(game_memory_bench PRIVATE GAME_DATA="${GAME_DATA}")
  add_dependencies(game_memory_bench game_data)
endif()
