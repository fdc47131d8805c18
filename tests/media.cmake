# Media manager, players and the sound device table, over the sound library's wave-out stand-in.
vexel_test(media_tests LIBS vexel_media DIRS core/vexel/src/common/microedition/media)
