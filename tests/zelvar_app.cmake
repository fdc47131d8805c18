# The game application: its screen class, statics and tables, and the game started on the
# generated data set: loading, the application states and the language change.
vexel_test(zelvar_app_tests LIBS zelvar_app DIRS projects/zelvar/src/zelvar/application
  support/no_application)
if(TARGET zelvar_app_tests AND TARGET game_data)
  target_compile_definitions(zelvar_app_tests PRIVATE GAME_DATA="${GAME_DATA}")
  add_dependencies(zelvar_app_tests game_data)
endif()
vexel_game_statics(zelvar_app_tests projects/gamelib projects/zelvar/src)
