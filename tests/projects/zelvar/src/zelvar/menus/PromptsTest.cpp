/*
 * Tests the two dialog helpers through shared state: pollOkCancel reads and clears the static
 * action flags, and paintDialog draws into a RecordingGraphics whose recorded calls the tests
 * inspect. The fixture lays out the menu screens for a 240-wide layout, builds the border strips
 * and sets the YES/NO labels before each paint. Every case writes ScreenCanvas statics, so the
 * first test puts the flags back to empty when it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "projects/zelvar/src/zelvar/menus/MenuFixtures.h"
#include "support/RecordingGraphics.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/MenuLayout.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/Prompts.h"

namespace zelvar {
namespace {

using menus_test::MenuScope;
using tqm::gamelib::ActionFlags;
using tqm::gamelib::ScreenCanvas;
using S = MenuStatics;

TEST(PollOkCancelTest, AnswerOfTheTick) {
  struct Case {
    bool fire, leftSoft, rightSoft;
    int32_t answer;
  };
  // The right soft key decides over fire and the left key: each case with rightSoft expects
  // kAnswerNo, while fire or leftSoft alone gives kAnswerYes.
  const Case cases[] = {
      {false, false, false, kNoAnswer}, {true, false, false, kAnswerYes},
      {false, true, false, kAnswerYes}, {false, false, true, kAnswerNo},
      {true, false, true, kAnswerNo},   {true, true, true, kAnswerNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fire << c.leftSoft << c.rightSoft);
    ActionFlags& flags = ScreenCanvas::s_actionFlags;
    flags = {};
    flags.fire = c.fire;
    flags.leftSoft = c.leftSoft;
    flags.rightSoft = c.rightSoft;
    // Down and the pointer are set in every case as markers, to see which flags an answer clears.
    flags.down = true;
    flags.pointerPressed = true;
    EXPECT_EQ(pollOkCancel(), c.answer);
    // An answer clears the input but the pointer; no answer leaves everything as it was.
    EXPECT_EQ(flags.down, c.answer == kNoAnswer);
    EXPECT_TRUE(flags.pointerPressed);
    EXPECT_FALSE(flags.fire || flags.leftSoft || flags.rightSoft);
  }
  // Leaves no pressed keys behind for later tests that share the static flags.
  ScreenCanvas::s_actionFlags = {};
}

class PaintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scope.mount();
    // Layout class 240 at width 240, while the recording image below is 240 by 320.
    setMenuLayoutTables(240, 240);
    layoutMenuScreens(false);
    MenuScope::makeBorders();
    // With the system font, drawString calls reach the recorder, so textOf can find each line.
    tqm::gamelib::ImageFont::s_useSystemFont = true;
    Game::s_strYes = u"YES";
    Game::s_strNo = u"NO";
  }
  // An empty vector gives a zero-length array, which is what EmptyBodyShowsFrameStripAndKeys
  // passes.
  static DPtr<DObjectArrayOf<DString>> linesOf(const std::vector<std::u16string>& texts) {
    DPtr<DObjectArrayOf<DString>> lines =
        new DObjectArrayOf<DString>(static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
      lines[static_cast<int32_t>(i)] = DPtr<DString>(texts[i].c_str());
    return lines;
  }

  MenuScope scope;
  DPtr<RecordingGraphics> g = new RecordingGraphics(DImage::createImage(240, 320));
};

// Text area (32, 50, 170, 206), panel from x 28, 177 wide: the block is centred down the text
// area as if it had no gap, and across the panel.
TEST_F(PaintDialogTest, BodyLinesCentredDownTheTextAreaAndAcrossThePanel) {
  struct Case {
    int32_t gap;
    std::vector<int32_t> y;
  };
  const int32_t h = tqm::gamelib::ImageFont::getHeight();
  // The text area's middle is 50 + 206 / 2 = 153, and three lines of height h start 3h / 2 above
  // it; with h = 16 the first line sits at 129. The gap shifts only the second and third lines, by
  // 5 and 10.
  for (const Case& c :
       {Case{0, {153 - (3 * h) / 2, 153 - (3 * h) / 2 + h, 153 - (3 * h) / 2 + 2 * h}},
        Case{5, {153 - (3 * h) / 2, 153 - (3 * h) / 2 + h + 5, 153 - (3 * h) / 2 + 2 * (h + 5)}}}) {
    SCOPED_TRACE(c.gap);
    g->calls.clear();
    S::s_lineGap = c.gap;
    paintDialog(g, linesOf({u"ONE", u"TWO", u"THREE"}), u"QUESTION");
    const std::u16string texts[] = {u"ONE", u"TWO", u"THREE"};
    for (int i = 0; i < 3; ++i) {
      const DrawCall* line = g->textOf(texts[i]);
      ASSERT_NE(line, nullptr);
      // The panel's middle: 28 + 177 / 2, with the integer division giving 116.
      EXPECT_EQ(line->x, 28 + 88);
      EXPECT_EQ(line->y, c.y[i]);
      // 17 is HCENTER | TOP in the MIDP anchor bits, so x is the line's centre and y its top.
      EXPECT_EQ(line->anchor, 17);
    }
  }
  // The title is also kept in Game::s_pageTitle, not only drawn.
  EXPECT_EQ(Game::s_pageTitle->view(), u"QUESTION");
}

TEST_F(PaintDialogTest, EmptyBodyShowsFrameStripAndKeys) {
  paintDialog(g, linesOf({}), u"QUESTION");
  std::vector<std::u16string> texts;
  for (const DrawCall& call : g->of(DrawCall::Text)) texts.push_back(call.text);
  // With no body lines only the title and the two soft-key labels are drawn, in this order.
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"QUESTION", u"YES", u"NO"}));
  const DPtr<DImage> strip = S::s_borderStrips[0];
  int strips = 0;
  for (const DrawCall& call : g->calls)
    if (call.kind == DrawCall::Opaque && call.image == strip.get() && call.x == 0 && call.y == 304)
      ++strips;
  EXPECT_EQ(strips, 1);
  // The background fill comes before every other drawing call.
  EXPECT_EQ(g->calls[0].kind, DrawCall::Fill);
}

}  // namespace
}  // namespace zelvar
