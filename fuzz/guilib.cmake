# Mark-up text of the widget toolkit: arbitrary sources laid out and painted at arbitrary widths.
vexel_fuzzer(guilib_markup_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/guilib/markup_fuzzer.cpp guilib)
target_include_directories(guilib_markup_fuzzer PRIVATE ${CMAKE_SOURCE_DIR}/tests)
