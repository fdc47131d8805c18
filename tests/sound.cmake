# Sound library and its platform stand-ins: wave-out and threads.
vexel_test(sound_tests LIBS sound DIRS lib/sound platform/audio platform/threads)
if(TARGET sound_tests)
  target_compile_definitions(sound_tests PRIVATE
    SOUND_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/lib/sound/fixtures")
endif()
