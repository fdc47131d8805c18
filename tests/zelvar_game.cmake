# Whole games through the game program on the generated data set: scripted runs on the headless
# backend with a fake clock, each in a child process, and runs under SDL's dummy drivers and on an
# X server of the test's own, whose windows the test moves and destroys as another client. The
# headless run writes pictures of the main menu and of play for people to look at.
if(TARGET game_data AND TARGET zelvar_program_resources)
  vexel_test(zelvar_game_tests
    LIBS zelvar_program_resources zelvar_app zelvar_menus zelvar_gameplay
    DIRS projects/zelvar/src/zelvar/program)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GAME_TEST_PNG REQUIRED IMPORTED_TARGET libpng)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
  target_link_libraries(zelvar_game_tests PRIVATE PkgConfig::GAME_TEST_PNG PkgConfig::SDL2
                                                  PkgConfig::XCB)
  target_compile_definitions(zelvar_game_tests PRIVATE GAME_DATA="${GAME_DATA}"
    GAME_FRAMES_DIR="${PROJECT_BINARY_DIR}/game-frames" ZELVAR_PROGRAM="$<TARGET_FILE:zelvar>"
    VEXEL_PINS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/pins")
  add_dependencies(zelvar_game_tests game_data zelvar)
endif()
vexel_game_statics(zelvar_game_tests projects/gamelib projects/zelvar/src)
