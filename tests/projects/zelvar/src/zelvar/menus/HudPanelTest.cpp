// The in-game panel's rules that do not depend on pictures: level digits, blinking lamps and
// word wrapping in the bitmap font.
#include "zelvar/menus/HudPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "projects/zelvar/src/zelvar/menus/PageFixture.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/menus/WrapText.h"

namespace zelvar::test {
namespace {

using HudPanelTest = PageFixture;

TEST_F(HudPanelTest, LevelNumbersShowAsTensAndUnits) {
  struct Case {
    int32_t level;
    int32_t first, second;
  };
  // Levels below 10 get a leading 0, and 100 and above are capped at 99.
  const Case cases[] = {{1, 0, 1},  {7, 0, 7},  {10, 1, 0},  {15, 1, 5},
                        {23, 2, 3}, {99, 9, 9}, {100, 9, 9}, {250, 9, 9}};
  for (const Case& c : cases) {
    const LevelDigits digits = levelDigits(c.level);
    EXPECT_EQ(digits.first, c.first) << c.level;
    EXPECT_EQ(digits.second, c.second) << c.level;
  }
}

TEST_F(HudPanelTest, LampsBlinkThroughTheirLastSeconds) {
  Game::s_processTick = 42;
  // 71 ticks is three seconds at 42 ms a tick.
  Game::s_ticks3s = 3000 / 42;
  Game::s_gameState = GS_PLAYING;
  EXPECT_FALSE(lampLit(kTimedAuto)) << "not running";
  startTimedBonus(kTimedAuto);
  struct Case {
    int32_t ticksLeft;
    bool lit;
  };
  // From 71 up the lamp stays lit; below that, the listed cases fit a lamp that is lit when half
  // the ticks left, rounded down, is even: 70 off, 69 on, 7 and 6 off, 5 and 4 on, 3 and 2 off, 1
  // on.
  const Case cases[] = {{255, true}, {71, true}, {70, false}, {69, true}, {7, false},
                        {6, false},  {5, true},  {4, true},   {3, false}, {2, false},
                        {1, true}};
  for (const Case& c : cases) {
    while (timedBonusTicks(kTimedAuto) > c.ticksLeft) countDownTimedBonuses();
    ASSERT_EQ(timedBonusTicks(kTimedAuto), c.ticksLeft);
    EXPECT_EQ(lampLit(kTimedAuto), c.lit) << c.ticksLeft;
  }
  // One more tick after the last ends the bonus, and its lamp goes out.
  countDownTimedBonuses();
  EXPECT_FALSE(lampLit(kTimedAuto)) << "ended";
  EXPECT_FALSE(lampLit(kTimedClock));
}

TEST_F(HudPanelTest, WrapTextBreaksAtSpacesAndNewlines) {
  struct Case {
    int32_t width;  // every glyph and the space advance 6
    const char16_t* text;
    std::vector<std::u16string> lines;
  };
  // A word wider than the width is never split, a width of -1 puts each word on its own line, a
  // leading space is kept, and two newlines give three empty lines.
  const Case cases[] = {
      {100, u"", {u""}},
      {100, u"A\n", {u"A", u""}},
      {1000, u"AB\nCD", {u"AB", u"CD"}},
      {5, u"AB CD EF", {u"AB", u"CD", u"EF"}},
      {30, u"AB CD", {u"AB CD"}},          // ends exactly at the width
      {29, u"AB CD", {u"AB", u"CD"}},      // the space at the break goes
      {30, u"ABCDEFGH IJ", {u"ABCDEFGH", u"IJ"}},
      {30, u"IJ ABCDEFGH", {u"IJ", u"ABCDEFGH"}},
      {-1, u"AB CD", {u"AB", u"CD"}},
      {100, u" A", {u" A"}},
      {100, u"\n\n", {u"", u"", u""}},
      {12, u"BREAK THROUGH!", {u"BREAK", u"THROUGH!"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(unitsOf(wrapText(c.width, text(c.text))), c.lines)
        << c.width << " \"" << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) << "\"";
}

}  // namespace
}  // namespace zelvar::test
