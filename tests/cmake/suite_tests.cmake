# Run after a test program is built: writes one CTest test per GoogleTest suite of the program.
# A suite runs in one process, so a sanitized program starts once per suite, not once per test.
#   cmake -D PROGRAM=<file> -D OUTPUT=<file> -D TIMEOUT=<seconds> [-D ENVIRONMENT=<VAR=value>] -P suite_tests.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}")
endif()

get_filename_component(program_name "${PROGRAM}" NAME)
# Labelled with the program's name: `ctest -L <program>` runs one program's suites.
set(properties TIMEOUT ${TIMEOUT} LABELS ${program_name})
if(ENVIRONMENT)
  list(APPEND properties ENVIRONMENT "${ENVIRONMENT}")
endif()
set(script "")
set(seen "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite line is its name and a dot, flush left; test lines are indented.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    if(suite IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${suite}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES ${properties})\n")
  endif()
endforeach()
if(NOT seen)
  message(FATAL_ERROR "${PROGRAM} lists no test suites")
endif()
file(WRITE "${OUTPUT}" "${script}")
