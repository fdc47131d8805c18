# The data generator: its stages, checks and the data set built from data/.
vexel_test(datagen_tests LIBS datagen_lib sound DIRS tools/datagen)
if(TARGET datagen_tests)
  target_compile_definitions(datagen_tests PRIVATE DATAGEN_DATA="${PROJECT_SOURCE_DIR}/data"
                                                   DATAGEN_PREVIEWS="${PROJECT_BINARY_DIR}/previews"
                                                   DATAGEN_PROGRAM="$<TARGET_FILE:datagen>")
  add_dependencies(datagen_tests datagen)
endif()
