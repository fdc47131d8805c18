# Sound library: the WAV and MOD loaders, and the mixer playing whatever they accept.
vexel_fuzzer(sound_wav_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/sound/wav_fuzzer.cpp sound)
vexel_fuzzer(sound_mod_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/sound/mod_fuzzer.cpp sound)
