vexel_test(display_tests LIBS display DIRS lib/display)
# The tests reach the library's internal records (detection, models, the log).
if(TARGET display_tests)
  target_include_directories(display_tests PRIVATE ${CMAKE_SOURCE_DIR}/lib/display/src)
endif()
