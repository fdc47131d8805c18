# vexel_game_statics(<test program> <folders...>): every test of the program starts from the
# statics of the classes that the folders' headers declare as its suite found them, and every
# suite as the program started (IsolatedStatics.cpp). The statics are listed from the headers at
# build time, so statics added later are put back too.
function(vexel_game_statics target)
  if(NOT TARGET ${target})
    return()
  endif()
  set(headers)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND headers ${found})
  endforeach()
  set(here ${PROJECT_SOURCE_DIR}/tests/support/game_statics)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_statics.cpp)
  add_custom_command(OUTPUT ${listing}
    COMMAND awk -v out=${listing} -f ${here}/list_statics.awk ${headers}
    DEPENDS ${here}/list_statics.awk ${headers} VERBATIM)
  target_sources(${target} PRIVATE ${listing} ${here}/IsolatedStatics.cpp)
  target_include_directories(${target} PRIVATE ${here})
endfunction()
