/*
 * Resets every page static to the value it starts with. It drops the current page, the language
 * texts and the panel images, and it also clears the key assignment that Game holds. The two flags
 * go back to true, so the next page that is built paints on its first frame.
 */
#include "zelvar/menus/PageStatics.h"

#include "zelvar/application/Game.h"
#include "zelvar/menus/CustomControls.h"

namespace zelvar {

// One of Game's statics, defined where its class is complete.
DPtr<CustomControls> Game::s_customControls;

void releasePageStatics() {
  using S = PageStatics;
  S::s_pageLines = nullptr;
  S::s_pageValues = nullptr;
  S::s_pageTwoColumns = false;
  S::s_pageTop = 0;
  S::s_pageRows = 0;
  S::s_pageDirty = true;
  S::s_redrawPagesAlways = true;
  S::s_supportText = nullptr;
  S::s_resultLabels = nullptr;
  S::s_levelNames = nullptr;
  S::s_aboutInfo = nullptr;
  Game::s_customControls = nullptr;
  S::s_speedLed = nullptr;
  S::s_autoLed = nullptr;
  S::s_timeLed = nullptr;
  S::s_digitImages = nullptr;
  S::s_levInfoFrames = nullptr;
}

}  // namespace zelvar
