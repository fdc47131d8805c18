// The in-game panel and the level box as they are painted from a small panel pack.
#include <gtest/gtest.h>

#include <vector>

#include "projects/zelvar/src/zelvar/menus/MenuFixtures.h"
#include "projects/zelvar/src/zelvar/menus/FrameDraws.h"
#include "support/LargestAllocation.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/menus/HudPanel.h"
#include "zelvar/menus/PageStatics.h"

namespace zelvar {
namespace {

using menus_test::Frame;
using tqm::gamelib::GameImage;
using tqm::gamelib::ScreenCanvas;

// Panel of class "other" at the bottom of a 240 x 320 screen.
constexpr int32_t kPanelX = 0, kPanelY = 284;
// The gauge and the panel have different colours so that pixel() can tell where the gauge ends.
constexpr uint32_t kGaugeColour = 0xFF00FF00;
constexpr uint32_t kPanelColour = 0xFF202020;

std::vector<Frame> panelFrames(bool withBox) {
  std::vector<Frame> frames = {{"panel", 240, 36, kPanelColour},
                               {"speedLed", 48, 8, kGaugeColour},
                               {"autoLed", 8, 8, 0xFFFFFF00},
                               {"timeLed", 8, 8, 0xFF00FFFF}};
  // Spacers keep the digits' places in the pack off their 8-pixel pitch on the screen.
  for (int d = 0; d < 10; ++d) {
    // Appended: GCC 12 reports "c" + std::to_string as an overlapping copy at -O3.
    frames.push_back({std::string("c").append(std::to_string(d)), 8, 12, 0xFFFFFFFF});
    // Spacers take no colour, unlike the other frames.
    frames.push_back({"spacer" + std::to_string(d), 3, 1});
  }
  if (withBox) {
    // Stacked, the three box frames are 8 + 14 + 22 = 44 high, the figure the framed-box test
    // places.
    frames.push_back({"levInfo0", 100, 8, 0xFF000080});
    frames.push_back({"levInfo1", 100, 14, 0xFF000080});
    frames.push_back({"levInfo2", 100, 22, 0xFF000080});
  }
  return frames;
}

class HudPaintTest : public ::testing::Test {
 protected:
  // The pack has to be added to the archive before the mount, and the ImageManager is made after
  // it, so ensureHudImages can load the panel, lamp and digit pictures from it.
  void mount(bool withBox) {
    menus_test::addPack(scope.archive, "r/img/panel.pack", panelFrames(withBox));
    scope.mount();
    Game::s_panelPack = new tqm::gamelib::ImageManager(u"img/panel.pack");
    ensureHudImages(false);
    Game::s_panelX = kPanelX;
    Game::s_panelY = kPanelY;
    screen = DImage::createImage(240, 320);
    g = new RecordingGraphics(screen);
  }
  // Statics are reset so the next test starts from an empty panel and no running bonus.
  ~HudPaintTest() override {
    releasePageStatics();
    resetTimedBonuses();
    Game::s_panelY = 0;
    Game::s_panelX = 0;
    Game::s_readyHint = false;
  }

  DPtr<GameImage> digit(int32_t d) { return PageStatics::s_digitImages[d]; }
  // Draws of any digit with its top-left corner at (x, y).
  int digitsAt(int32_t x, int32_t y) {
    int count = 0;
    for (int32_t d = 0; d < 10; ++d) count += countFrameAt(*g, *digit(d), x, y);
    return count;
  }
  uint32_t pixel(int32_t x, int32_t y) {
    DPtr<DintArray> argb = new DintArray(1);
    screen->getRGB(argb, 0, 1, x, y, 1, 1);
    // Forcing the alpha byte on lets colours be compared whatever alpha getRGB reports.
    return static_cast<uint32_t>(argb->data[0]) | 0xFF000000u;
  }

  menus_test::MenuScope scope;
  DPtr<DImage> screen;
  DPtr<RecordingGraphics> g;
};

TEST_F(HudPaintTest, ScoreDigitsStandRightAlignedOnThePitchOfDigitZero) {
  mount(false);
  struct Case {
    int32_t score;
    std::vector<int32_t> digits;  // from the last one leftwards
  };
  // The last digit stands at x 210 and y 301; each digit further left is 8 pixels before it.
  const int32_t lastX = kPanelX + 210, digitY = kPanelY + 17;
  // 12345 fills x 178 to 210, and -7 shows only its 7.
  for (const Case& c : {Case{0, {0}}, Case{12345, {5, 4, 3, 2, 1}}, Case{-7, {7}}}) {
    g->calls.clear();
    Game::s_score = c.score;
    paintHudPanel(g);
    EXPECT_EQ(countFrameAt(*g, *Game::s_panelImage, kPanelX, kPanelY), 1);
    for (size_t i = 0; i < c.digits.size(); ++i)
      EXPECT_EQ(countFrameAt(*g, *digit(c.digits[i]), lastX - 8 * static_cast<int32_t>(i), digitY), 1)
          << c.score << " digit " << i;
    // Nothing stands one place left of the last digit, so there are no leading zeros or extra
    // marks.
    EXPECT_EQ(digitsAt(lastX - 8 * static_cast<int32_t>(c.digits.size()), digitY), 0) << c.score;
  }
}

// Play paints the panel every frame: the score's digits come without making a text of it.
TEST_F(HudPaintTest, ThePanelIsPaintedWithoutAllocating) {
  if (!LargestAllocation::available()) GTEST_SKIP() << "needs AddressSanitizer's allocation hook";
  mount(false);
  // Plain graphics rather than RecordingGraphics, so that recording calls cannot count as
  // allocations.
  DPtr<DGraphics> plain = screen->getGraphics();
  Game::s_score = 1234567;
  LargestAllocation allocations;
  paintHudPanel(plain);
  EXPECT_EQ(allocations.count(), 0u);
}

TEST_F(HudPaintTest, TheGaugeShowsAQuarterPerSpeedLevel) {
  mount(false);
  const int32_t gaugeX = kPanelX + 24, gaugeY = kPanelY + 8;
  for (int32_t level = 0; level < 4; ++level) {
    Game::s_speedLevel = level;
    paintHudPanel(g);
    // Level 0 shows 12 pixels and level 3 shows all 48 pixels of the speed lamp picture.
    const int32_t shown = 12 * (level + 1);
    const uint32_t gauge = pixel(gaugeX, gaugeY);
    EXPECT_NE(gauge, pixel(kPanelX, kPanelY));
    EXPECT_EQ(pixel(gaugeX + shown - 1, gaugeY), gauge) << level;
    // At level 3 the gauge fills its full width, so the pixel past its end is not checked.
    if (level < 3) {
      EXPECT_EQ(pixel(gaugeX + shown, gaugeY), pixel(kPanelX, kPanelY)) << level;
    }
    // The clip has to be back to the whole screen after the gauge is painted.
    EXPECT_EQ(g->getClipWidth(), 240);
    EXPECT_EQ(g->getClipHeight(), 320);
  }
}

TEST_F(HudPaintTest, LampsShowWhileTheirBonusRuns) {
  mount(false);
  Game::s_processTick = 42;
  // At 42 ms a tick, 3000 / 42 gives 71 ticks for three seconds.
  Game::s_ticks3s = 3000 / 42;
  Game::s_gameState = GS_PLAYING;
  startTimedBonus(kTimedAuto);
  startTimedBonus(kTimedClock);
  while (timedBonusTicks(kTimedClock) > 6) countDownTimedBonuses();
  paintHudPanel(g);
  EXPECT_EQ(countFrameAt(*g, *PageStatics::s_autoLed, kPanelX + 116, kPanelY + 10), 1);
  EXPECT_EQ(countFrameAt(*g, *PageStatics::s_timeLed, kPanelX + 106, kPanelY + 10), 0);
  countDownTimedBonuses();
  paintHudPanel(g);
  EXPECT_EQ(countFrameAt(*g, *PageStatics::s_timeLed, kPanelX + 106, kPanelY + 10), 1);
}

TEST_F(HudPaintTest, WithoutBoxFramesAPlainBlackBoxTakesTheLines) {
  mount(false);
  Game::s_readyHint = true;
  // Width 86 at 6 per glyph and 4 per space: two lines.
  paintLevelInfo(g, u"CLEAR THE LAST GRID", 7);
  ASSERT_FALSE(g->calls.empty());
  const DrawCall& box = g->calls.front();
  EXPECT_EQ(box.kind, DrawCall::Fill);
  EXPECT_EQ(box.colour, 0x000000);
  // The 94-wide box is the 86-pixel wrap width plus 4 on each side, centred as (240 - 94) / 2 =
  // 73; its top is 4 above the screen's middle line of 160.
  EXPECT_EQ(box.x, (240 - 94) / 2);
  EXPECT_EQ(box.y, 160 - 4);
  EXPECT_EQ(box.width, 94);
  EXPECT_EQ(box.height, 3 * menus_test::kFontHeight + 8);
}

TEST_F(HudPaintTest, TheFramedBoxStandsAQuarterDownWithTheLevelDigitsInItsBottom) {
  mount(true);
  Game::s_readyHint = true;
  struct Case {
    int32_t level;
    int32_t first, second;
  };
  // 7 shows as 0 and 7, 23 as 2 and 3, and 120 is capped at 9 and 9.
  for (const Case& c : {Case{7, 0, 7}, Case{23, 2, 3}, Case{120, 9, 9}}) {
    g->calls.clear();
    paintLevelInfo(g, u"BREAK THROUGH", c.level);  // one line
    DPtr<tqm::lang::DTypedArray<GameImage>> frames = PageStatics::s_levInfoFrames;
    // Top is (320 - 44) / 4 = 69, and the three frames stack at 69, 77 and 91.
    const int32_t x = 70, top = (320 - 14 - 8 - 22) / 4;
    EXPECT_EQ(countFrameAt(*g, *frames[0], x, top), 1);
    EXPECT_EQ(countFrameAt(*g, *frames[1], x, top + 8), 1);
    EXPECT_EQ(countFrameAt(*g, *frames[2], x, top + 22), 1);
    // The two level digits stand 9 pixels apart, 6 below the top of the bottom frame.
    EXPECT_EQ(countFrameAt(*g, *digit(c.first), x + 72, top + 22 + 6), 1) << c.level;
    EXPECT_EQ(countFrameAt(*g, *digit(c.second), x + 81, top + 22 + 6), 1) << c.level;
  }
  Game::s_readyHint = false;
  g->calls.clear();
  paintLevelInfo(g, u"BREAK THROUGH", 1);
  // Without the ready hint nothing is drawn at all.
  EXPECT_TRUE(g->calls.empty());
}

}  // namespace
}  // namespace zelvar
