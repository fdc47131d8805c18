#pragma once
// The state the text pages, high scores, key screen and panel read, as a fresh run on a
// 240 x 320 screen has it: a fixed-width bitmap font (every glyph 5 pixels plus 1 of spacing,
// 10 high), the text rectangle of that screen, no pictures, no stores, a fake clock and a
// temporary program folder for the stores and resources. Everything is reset afterwards.
#include <gtest/gtest.h>

#include <string>

#include "common/lang/DString.h"
#include "gamelib/GameScreen.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "graphics_common/microedition/lcdui/DImage.h"
#include "win/lang/DSystem.h"
#include "support/DeviceScope.h"
#include "support/FakeClockScope.h"
#include "support/GraphicsScope.h"
#include "support/StringUnits.h"
#include "support/TempProgramFolder.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/PageStatics.h"

namespace zelvar::test {

using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;

inline constexpr int32_t kGlyphAdvance = 6;
inline constexpr int32_t kFontHeight = 10;
// The text rectangle of a 240 x 320 screen.
inline constexpr int32_t kTextX = 32, kTextY = 50, kTextWidth = 170, kTextHeight = 206;

// A phone with keys and no touch screen; `touch`: a handheld with a stylus.
inline DeviceProfile deviceWithTouch(bool touch) {
  DeviceProfile profile;
  profile.platformType = touch ? u"PocketPC" : u"SmartPhone";
  profile.registry.clear();
  profile.libraries.clear();
  return profile;
}

// The device for the lifetime of the object, its touch-screen answer worked out afresh.
class TouchScope {
 public:
  explicit TouchScope(bool touch) : m_device(deviceWithTouch(touch)) {
    tqm::lang::DSystem::resetTouchScreenAnswer();
  }
  ~TouchScope() { tqm::lang::DSystem::resetTouchScreenAnswer(); }

 private:
  DeviceScope m_device;
};

inline DPtr<DString> text(const std::u16string& units) { return DPtr<DString>(units.c_str()); }

inline std::vector<std::u16string> unitsOf(const DPtr<DObjectArrayOf<DString>>& list) {
  std::vector<std::u16string> out;
  for (int32_t i = 0; list && i < list->length; ++i) out.push_back(units(list[i]));
  return out;
}

class PageFixture : public ::testing::Test {
 protected:
  PageFixture() {
    reset();
    ScreenCanvas::s_screenWidth = 240;
    ScreenCanvas::s_screenHeight = 320;
    Game::s_frameMetrics = new DintArray(4);
    const int32_t rect[] = {kTextX, kTextY, kTextWidth, kTextHeight};
    for (int32_t i = 0; i < 4; ++i) Game::s_frameMetrics[i] = rect[i];
    MenuStatics::s_lineGap = 0;
    installFont();
  }
  ~PageFixture() override { reset(); }

  // Help pictures of the given heights, 8 wide; a negative height leaves the entry null.
  static void setHelpImages(std::initializer_list<int32_t> heights) {
    DPtr<DObjectArrayOf<DImage>> images =
        new DObjectArrayOf<DImage>(static_cast<int32_t>(heights.size()));
    int32_t i = 0;
    for (int32_t height : heights) {
      if (height >= 0) images[i] = DImage::createImage(8, height);
      ++i;
    }
    MenuStatics::s_helpImages = images;
  }

  TouchScope device{false};
  FakeClockScope clock{1'000'000};
  GraphicsScope graphics;
  TempProgramFolder folder;

 private:
  static void installFont() {
    const std::u16string charset =
        u" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:;!?-+*/#@[]()'\"<>=_&%ÄÖÜ";
    const int32_t count = static_cast<int32_t>(charset.size());
    ImageFont::s_images = new DObjectArrayOf<DImage>(ImageFont::kMaxStrips);
    ImageFont::s_charsets = new DObjectArrayOf<DString>(ImageFont::kMaxStrips);
    ImageFont::s_glyphOffsets = new tqm::lang::DintArray2d(ImageFont::kMaxStrips);
    ImageFont::s_glyphWidths = new tqm::lang::DbyteArray2d(ImageFont::kMaxStrips);
    ImageFont::s_images[0] = DImage::createImage(count * 5, kFontHeight);
    ImageFont::s_charsets[0] = text(charset);
    DPtr<DintArray> offsets = new DintArray(count + 1);
    DPtr<tqm::lang::DbyteArray> widths = new tqm::lang::DbyteArray(count + 1);
    for (int32_t i = 0; i < count; ++i) {
      widths[i] = 5;
      offsets[i + 1] = offsets[i] + 5;
    }
    ImageFont::s_glyphOffsets[0] = offsets;
    ImageFont::s_glyphWidths[0] = widths;
    ImageFont::s_fontCount = 1;
    ImageFont::s_letterSpacing = kGlyphAdvance - 5;
  }

  static void reset() {
    releasePageStatics();
    releaseMenuScreenStatics();
    ImageFont::s_images = nullptr;
    ImageFont::s_charsets = nullptr;
    ImageFont::s_glyphOffsets = nullptr;
    ImageFont::s_glyphWidths = nullptr;
    ImageFont::s_fontCount = 0;
    ImageFont::s_letterSpacing = 0;
    ScreenCanvas::s_screenWidth = ScreenCanvas::s_screenHeight = 0;
    ScreenCanvas::s_actionFlags = {};
    ScreenCanvas::s_keyCode = 0;
    ScreenCanvas::s_pointerX = ScreenCanvas::s_pointerY = 0;
    ScreenCanvas::s_pointerPrevX = ScreenCanvas::s_pointerPrevY = 0;
    ScreenCanvas::emptyKeyRing();
    Game::s_frameMetrics = nullptr;
    Game::s_hsNames = nullptr;
    Game::s_hsScores = nullptr;
    Game::s_pageTitle = nullptr;
    Game::s_playerName = nullptr;
    Game::s_virtualKeyboard = nullptr;
    Game::s_panelImage = nullptr;
    Game::s_appState = 0;
    Game::s_score = 0;
    Game::s_levelStartScore = 0;
    Game::s_levelIndex = 0;
    Game::s_levelWon = false;
    Game::s_cellsDestroyed = 0;
    Game::s_highestGrid = 0;
    Game::s_loadStep = 0;
    Game::s_loadingImages = false;
    Game::s_grids = nullptr;
    Game::s_gridCount = 5;
    Game::s_gameState = 0;
    Game::s_processTick = 0;
    Game::s_ticks3s = 0;
    Game::s_panelY = 0;
    Game::s_panelX = 0;
    Game::s_readyHint = false;
    resetTimedBonuses();
  }
};

}  // namespace zelvar::test
