vexel_test(graphics_tests LIBS vexel_graphics DIRS
  core/vexel/src/graphics_common/microedition/lcdui
  core/vexel/src/razterizer/microedition/lcdui
  core/vexel/src/win/microedition/lcdui)
# The decoder fixtures and their expected pixels, read where they lie.
if(TARGET graphics_tests)
  target_compile_definitions(graphics_tests PRIVATE
    GRAPHICS_IMAGES="${CMAKE_CURRENT_SOURCE_DIR}/core/vexel/src/razterizer/microedition/lcdui/images")
endif()
