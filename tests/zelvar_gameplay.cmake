# The rules of play; fixtures serve levels and sounds from an archive made in memory. A pause
# from the panel goes through the game screen, which is the application's.
vexel_test(zelvar_gameplay_tests LIBS zelvar_gameplay zelvar_app
  DIRS projects/zelvar/src/zelvar/gameplay
  support/no_application)
if(TARGET zelvar_gameplay_tests)
  find_package(ZLIB REQUIRED)
  target_link_libraries(zelvar_gameplay_tests PRIVATE ZLIB::ZLIB)
endif()
vexel_game_statics(zelvar_gameplay_tests projects/gamelib projects/zelvar/src)
