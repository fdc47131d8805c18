# Runtime core: decoders of untrusted bytes.
vexel_fuzzer(runtime_utf8_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/runtime/utf8_fuzzer.cpp vexel_runtime)
vexel_fuzzer(runtime_archive_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/runtime/archive_fuzzer.cpp
  vexel_runtime)
vexel_fuzzer(runtime_text_table_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/runtime/text_table_fuzzer.cpp
  vexel_runtime)
