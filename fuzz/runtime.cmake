# Runtime core: decoders of untrusted bytes.
vexel_fuzzer(runtime_utf8_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/runtime_utf8_fuzz.cpp vexel_runtime)
