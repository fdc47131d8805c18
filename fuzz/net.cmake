# HTTP reply parsing under arbitrary bytes and arbitrary arrival splits.
vexel_fuzzer(http_response_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/net/http_response_fuzzer.cpp vexel_net)
target_include_directories(http_response_fuzzer PRIVATE ${CMAKE_SOURCE_DIR}/tests)
