# Raster graphics: PNG, JPEG and GIF bytes through the image factory's three decoders.
vexel_fuzzer(graphics_image_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/graphics/image_fuzzer.cpp
  vexel_graphics)
