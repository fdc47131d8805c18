# Play's flow and picture share the gameplay test program; their whole-level runs read the
# generated data set and write the frames they paint as PNG files for people to look at.
if(TARGET zelvar_gameplay_tests)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GAMEPLAY_TEST_PNG REQUIRED IMPORTED_TARGET libpng)
  target_link_libraries(zelvar_gameplay_tests PRIVATE PkgConfig::GAMEPLAY_TEST_PNG)
  target_compile_definitions(zelvar_gameplay_tests PRIVATE
    PLAY_FRAMES_DIR="${PROJECT_BINARY_DIR}/play-frames"
    VEXEL_PINS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/pins")
  if(TARGET game_data)
    target_compile_definitions(zelvar_gameplay_tests PRIVATE GAME_DATA="${GAME_DATA}")
    add_dependencies(zelvar_gameplay_tests game_data)
  endif()
endif()
