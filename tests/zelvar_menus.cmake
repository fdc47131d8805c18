# The menu screens and the two start-up screens; the screen tests write PNG files for people to
# look at. They link the application too: the game screen, whose pause puts the main menu up,
# and the two start-up screens are its.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MENUS_TEST_PNG REQUIRED IMPORTED_TARGET libpng)
vexel_test(zelvar_menus_tests LIBS zelvar_menus zelvar_app PkgConfig::MENUS_TEST_PNG
  DIRS projects/zelvar/src/zelvar/menus support/no_application)
if(TARGET zelvar_menus_tests)
  target_compile_definitions(zelvar_menus_tests PRIVATE
    MENUS_GAME_DATA="${CMAKE_BINARY_DIR}/projects/zelvar/game.dat"
    MENUS_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens"
    VEXEL_PINS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/pins")
  # The screens count key-tinted pixels as the data generator's check does.
  target_include_directories(zelvar_menus_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/datagen/src)
  if(TARGET game_data)
    add_dependencies(zelvar_menus_tests game_data)
  endif()
endif()
vexel_game_statics(zelvar_menus_tests projects/gamelib projects/zelvar/src)
