#include "zelvar/menus/PageStatics.h"

#include "zelvar/menus/CustomControls.h"

namespace zelvar {

void releasePageStatics() {
  using S = PageStatics;
  S::s_pageLines = nullptr;
  S::s_pageValues = nullptr;
  S::s_pageTwoColumns = false;
  S::s_pageTop = 0;
  S::s_pageRows = 0;
  S::s_pageDirty = true;
  S::s_redrawPagesAlways = true;
  S::s_strHelp = nullptr;
  S::s_strScore = nullptr;
  S::s_strResult = nullptr;
  S::s_strAbout = nullptr;
  S::s_strVersion = nullptr;
  S::s_supportText = nullptr;
  S::s_strDelete = nullptr;
  S::s_strCancel = nullptr;
  S::s_strDefault = nullptr;
  S::s_strCntrls = nullptr;
  S::s_strTask0 = nullptr;
  S::s_strTask1 = nullptr;
  S::s_strCntrl = nullptr;
  S::s_resultLabels = nullptr;
  S::s_levelNames = nullptr;
  S::s_aboutInfo = nullptr;
  S::s_customControls = nullptr;
  S::s_panelPack = nullptr;
  S::s_speedLed = nullptr;
  S::s_autoLed = nullptr;
  S::s_timeLed = nullptr;
  S::s_digitImages = nullptr;
  S::s_levInfoFrames = nullptr;
}

}  // namespace zelvar
