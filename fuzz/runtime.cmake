# Runtime core: decoders of untrusted bytes.
vexel_fuzzer(runtime_utf8_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/runtime_utf8_fuzz.cpp vexel_runtime)
vexel_fuzzer(runtime_archive_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/runtime_archive_fuzz.cpp vexel_runtime)
vexel_fuzzer(runtime_text_table_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/runtime_text_table_fuzz.cpp
  vexel_runtime)
