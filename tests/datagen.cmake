# The data generator: its stages, checks and the data set built from data/. The built archive is
# read back through the runtime's archive reader, image factory and text tables and the sound
# library; the broken-source cases take the stages they do not break from it.
vexel_test(datagen_tests LIBS datagen_lib sound vexel_graphics DIRS tools/datagen)
if(TARGET datagen_tests)
  target_compile_definitions(datagen_tests PRIVATE DATAGEN_DATA="${PROJECT_SOURCE_DIR}/data"
                                                   DATAGEN_PREVIEWS="${PROJECT_BINARY_DIR}/previews"
                                                   DATAGEN_PROGRAM="$<TARGET_FILE:datagen>"
                                                   GAME_DATA="${GAME_DATA}")
  add_dependencies(datagen_tests datagen game_data)
endif()
