#pragma once
// Positions of the menu-side screens from the screen size, a few image sizes and three tables:
// the focus line of menu pages, the frame decoration and its tile count, the frame and text
// rectangles and the lower LED piece of a button. Painters only read the results.
#include <cstdint>

namespace zelvar {

// The loading sequence's values for a layout class: the anchor, frame-corner and text-corner
// tables (Game::s_menuLayout1..3), the title centre (Game::s_menuLayout4), the soft-key label
// centres (Game::s_frameLayout1/2) for a screen `screenWidth` wide, and the class's menu
// constants (text offset, volume-bar lift, LED insets, line gap, focus lift).
void setMenuLayoutTables(int32_t layoutClass, int32_t screenWidth);
// Loads the menu images first unless `imagesLoaded`.
void layoutMenuScreens(bool imagesLoaded);
// Leaving the game: the top-anchored values move down by `headerHeight`, then the layout runs
// again.
void shiftMenuLayoutForExit(int32_t headerHeight);

}  // namespace zelvar
