# The game's data loaders: level packs, text tables and image-pack descriptors, each read from a
# mounted archive as the game reads them; bitmap-font metrics; the resolution files' search path;
# the stored records, read in memory, and the stored language choice.
if(TARGET zelvar_gameplay)
  foreach(target level string_table image_pack font_metrics resolution records langid)
    vexel_fuzzer(game_${target}_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/game/${target}_fuzzer.cpp
      zelvar_menus zelvar_gameplay zelvar_app)
    target_sources(game_${target}_fuzzer PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/game/HostEntry.cpp)
    target_include_directories(game_${target}_fuzzer PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endforeach()
endif()
