// The loading screen's version label over the back picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "support/GraphicsScope.h"
#include "win/microedition/lcdui/DFont.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/LoadingScreen.h"

namespace zelvar {
namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::ScreenCanvas;
using tqm::microedition::lcdui::DFont;

int32_t brightness(int32_t argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF); }

// Whatever the picture's tone, the label's letters stand out from what lies around them, and
// the first one is not cut by the screen's left edge: the first column holds no letter.
TEST(LoadingScreenTest, TheVersionStandsOutFromTheBackPictureAndKeepsOffTheLeftEdge) {
  GraphicsScope graphics;
  constexpr int32_t kWidth = 176, kHeight = 220;
  ScreenCanvas::s_screenWidth = kWidth;
  ScreenCanvas::s_screenHeight = kHeight;
  GameLib::s_versionText = u"v1.4.3";
  const DPtr<DFont> font = DFont::getDefaultFont();
  const int32_t labelWidth = font->stringWidth(GameLib::s_versionText) + 4;
  const int32_t labelHeight = font->getHeight();
  for (const int32_t picture : {0x10284A, 0xFFFFFF}) {
    SCOPED_TRACE(testing::Message() << std::hex << picture);
    Game::s_backImage = DImage::createImage(kWidth, kHeight);
    DPtr<DGraphics> back = Game::s_backImage->getGraphics();
    back->setColor(picture);
    back->fillRect(0, 0, kWidth, kHeight);
    const DPtr<DImage> screen = DImage::createImage(kWidth, kHeight);
    paintLoadingScreen(screen->getGraphics());
    DPtr<DintArray> argb = new DintArray(labelWidth * labelHeight);
    screen->getRGB(argb, 0, labelWidth, 0, 0, labelWidth, labelHeight);
    int32_t darkest = 3 * 255, brightest = 0;
    for (int32_t i = 0; i < argb->length; ++i) {
      darkest = std::min(darkest, brightness(argb[i]));
      brightest = std::max(brightest, brightness(argb[i]));
    }
    EXPECT_GE(brightest - darkest, 2 * 255);
    for (int32_t y = 1; y < labelHeight; ++y) EXPECT_EQ(argb[y * labelWidth], argb[0]) << "row " << y;
  }
  Game::s_backImage = nullptr;
  GameLib::s_versionText = nullptr;
  ScreenCanvas::s_screenWidth = ScreenCanvas::s_screenHeight = 0;
}

}  // namespace
}  // namespace zelvar
