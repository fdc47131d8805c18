#pragma once
// The menu side's own state: the border strips of the loading sequence, the images of the menu
// pack (filled only by loadMenuImages), the positions the menu layout works out (written only by
// layoutMenuScreens), the per-class values of the loading sequence, the frame and page state,
// and the seam to the language reload. Game keeps what others share with the menus: the packs,
// the plain pictures of the loading sequence, the menu texts and the menu pages; its statics
// s_menuFrameInts (the frame rectangle), s_frameMetrics (the text rectangle), s_menuLayout1..4,
// s_frameLayout1/2 and s_pageTitle are the menu screens' too.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "common/lang/DTypedArray.h"
#include "gamelib/GameImage.h"
#include "gamelib/ImageManager.h"
#include "graphics_common/microedition/lcdui/DImage.h"
#include "zelvar/application/Game.h"

namespace zelvar {

using tqm::gamelib::GameImage;
using tqm::gamelib::ImageManager;
using tqm::lang::DObjectArrayOf;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::lang::DTypedArray;
using tqm::microedition::lcdui::DImage;

struct MenuStatics {
  // --- Border strips of the loading sequence -----------------------------------------------
  // [0] the horizontal border as wide as the screen, [1] and [2] the vertical ones.
  static inline DPtr<DObjectArrayOf<DImage>> s_borderStrips;

  // --- Menu images -------------------------------------------------------------------------
  // "itemSteelL", "itemSteelC", "itemSteelR".
  static inline DPtr<DObjectArrayOf<GameImage>> s_itemImages;
  static inline DPtr<FrameSet> s_ledNoneFrames;
  static inline DPtr<FrameSet> s_ledOffFrames;
  // Four phases of the lit LED, "ledOn" + k + "-"; a phase may be null.
  static inline DPtr<DObjectArrayOf<FrameSet>> s_ledOnFrames;
  // [0] "itemLOn", [1] "itemROn".
  static inline DPtr<DObjectArrayOf<FrameSet>> s_itemArrowFrames;
  // Decoration of the screen frame ("info"); null selects the plain frame.
  static inline DPtr<FrameSet> s_frameImages;
  static inline DPtr<GameImage> s_infoScrollImage;
  static inline DPtr<GameImage> s_infoScrollUpImage;
  static inline DPtr<GameImage> s_infoScrollDownImage;
  static inline DPtr<GameImage> s_infoScrollLeftImage;
  static inline DPtr<GameImage> s_infoScrollRightImage;
  static inline DPtr<GameImage> s_progressStepImage;
  // Pictures of the help and about pages by index; 30 with the "info" picture, else 29.
  static inline DPtr<DObjectArrayOf<DImage>> s_helpImages;
  // Pre-rendered buttons: 0 LED off, 1 no LED, 2 + k lit LED phase k. Shared by all pages.
  static inline DPtr<DObjectArrayOf<DImage>> s_buttonImages;

  // --- Layout results ----------------------------------------------------------------------
  static inline int32_t s_menuFocusY = 0;
  static inline int32_t s_menuFocusLift = 0;
  static inline DPtr<tqm::lang::DintArray> s_frameImageX;
  static inline DPtr<tqm::lang::DintArray> s_frameImageY;
  // Copies of frame image 1 side by side; only ever grows.
  static inline int32_t s_frameTileCount = 1;
  static inline int32_t s_ledLowerY = 15;

  // --- Per-class values the loading sequence sets ------------------------------------------
  static inline int32_t s_menuTextOffset = 11;
  static inline int32_t s_ledInset = 3;
  static inline int32_t s_ledInnerInset = 14;
  static inline int32_t s_ledMiddleGap = 8;
  // Extra pixels between text lines.
  static inline int32_t s_lineGap = 1;

  // --- Frame and page state ----------------------------------------------------------------
  // The player scrolled the text page up / down in this tick.
  static inline bool s_scrollUpActive = false;
  static inline bool s_scrollDownActive = false;
  // y of the scroll thumb as last painted.
  static inline int32_t s_scrollThumbY = 0;

  // --- Seams -------------------------------------------------------------------------------
  // Re-reads the texts of the current language and rebuilds the menus.
  static inline void (*s_reloadLanguage)() = nullptr;
};

// Drops every static above and Game's menu pages, and puts the values back to their start; at
// exit and between tests.
void releaseMenuScreenStatics();

}  // namespace zelvar
