# The game application: its screen class, statics and tables.
vexel_test(zelvar_app_tests LIBS zelvar_app DIRS projects/zelvar/src/zelvar/application
  support/no_application)
