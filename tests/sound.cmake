# Sound library and its platform stand-ins: wave-out and threads.
vexel_test(sound_tests LIBS sound DIRS lib/sound platform/audio platform/threads)
