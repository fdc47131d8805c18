# Sound library and its platform stand-ins: wave-out and threads.
vexel_test(sound_tests LIBS sound DIRS lib/sound platform/audio platform/threads)
if(TARGET sound_tests)
  target_compile_definitions(sound_tests PRIVATE
    SOUND_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/lib/sound/fixtures")
endif()
# The sequencer and the renderer are checked against two independent players.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBXMP REQUIRED IMPORTED_TARGET libxmp)
pkg_check_modules(LIBOPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
if(TARGET sound_tests)
  target_link_libraries(sound_tests PRIVATE PkgConfig::LIBXMP PkgConfig::LIBOPENMPT)
endif()
