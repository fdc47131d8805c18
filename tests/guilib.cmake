# The widget toolkit. The screen test renders screens built from the generated data set to PNG
# files under screens/ of the build folder for people to look at.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GUILIB_TEST_PNG REQUIRED IMPORTED_TARGET libpng)
vexel_test(guilib_tests LIBS guilib PkgConfig::GUILIB_TEST_PNG DIRS projects/guilib/guilib
  support/no_application)
if(TARGET guilib_tests)
  target_compile_definitions(guilib_tests PRIVATE SCREENS_DIR="${PROJECT_BINARY_DIR}/screens")
  if(TARGET game_data)
    add_dependencies(guilib_tests game_data)
    target_compile_definitions(guilib_tests PRIVATE GAME_DATA="${GAME_DATA}")
  endif()
endif()
