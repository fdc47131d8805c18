#pragma once
// State of the text pages, the high-score and key screens and the in-game panel: the one page
// that exists at a time (built on the first tick of its state, released when it closes), the
// texts only these screens show and the panel images. Game keeps what others share with them:
// the score and result values, s_highestGrid (the deepest grid reached), s_hsNames / s_hsScores,
// s_playerName, s_virtualKeyboard, s_pageTitle, s_panelImage, the panel positions s_hudLayout1..4
// (auto lamp, clock lamp, last score digit, speed gauge), s_levelInfoLayout1/2 (level digits,
// level box width), s_frameMetrics (the text rectangle x, y, width, height), the page and key
// texts, the key assignment s_customControls and the panel pack s_panelPack.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "common/lang/DTypedArray.h"
#include "gamelib/GameImage.h"

namespace zelvar {

using tqm::gamelib::GameImage;
using tqm::lang::DintArray;
using tqm::lang::DObjectArrayOf;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::lang::DTypedArray;

struct PageStatics {
  // --- The current text page ---------------------------------------------------------------
  // Null while no page is built.
  static inline DPtr<DObjectArrayOf<DString>> s_pageLines;
  // The right-aligned second column, as long as s_pageLines.
  static inline DPtr<DObjectArrayOf<DString>> s_pageValues;
  static inline bool s_pageTwoColumns = false;
  static inline int32_t s_pageTop = 0;
  static inline int32_t s_pageRows = 0;
  // Paint the page in the next frame; a pause sets it too.
  static inline bool s_pageDirty = true;
  // "REDRAW_INFO" is 1: pages repaint every frame.
  static inline bool s_redrawPagesAlways = true;

  // --- Texts of the current language ---------------------------------------------------------
  static inline DPtr<DString> s_supportText;
  static inline DPtr<DObjectArrayOf<DString>> s_resultLabels;
  static inline DPtr<DObjectArrayOf<DString>> s_levelNames;
  // Read once at start-up.
  static inline DPtr<DObjectArrayOf<DString>> s_aboutInfo;

  // --- In-game panel -------------------------------------------------------------------------
  static inline DPtr<GameImage> s_speedLed;
  static inline DPtr<GameImage> s_autoLed;
  static inline DPtr<GameImage> s_timeLed;
  // Index = digit value.
  static inline DPtr<DTypedArray<GameImage>> s_digitImages;
  // [0] top, [1] one text row, [2] bottom with the level digits.
  static inline DPtr<DTypedArray<GameImage>> s_levInfoFrames;
};

// Drops every static above and Game::s_customControls, and puts the values back to their start;
// at exit and between tests.
void releasePageStatics();

}  // namespace zelvar
