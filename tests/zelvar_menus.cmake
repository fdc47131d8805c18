# The menu screens and the two start-up screens; the screen tests write PNG files for people to
# look at.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MENUS_TEST_PNG REQUIRED IMPORTED_TARGET libpng)
vexel_test(zelvar_menus_tests LIBS zelvar_menus PkgConfig::MENUS_TEST_PNG
  DIRS projects/zelvar/src/zelvar/menus)
