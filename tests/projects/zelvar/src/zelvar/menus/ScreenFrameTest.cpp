/*
 * Checks how the menu screen frame is painted: the black panel fill, the six decoration images and
 * the tiled strip, the title, the two soft-key plates, the scroll thumb and its marks, and the
 * centred padding of texts. Each fixture test first calls layOut, which mounts the frames and
 * fills the MenuStatics values that the paint functions read. It then paints into a
 * RecordingGraphics and finds the recorded calls by image and position. Some tests change a static
 * such as s_frameTileCount or the scroll flags between layout and painting, so that painting sees
 * the changed value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/ImageFont.h"
#include "projects/zelvar/src/zelvar/menus/MenuFixtures.h"
#include "projects/zelvar/src/zelvar/menus/FrameDraws.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/MenuImages.h"
#include "zelvar/menus/MenuLayout.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/ScreenFrame.h"

namespace zelvar {
namespace {

using menus_test::Frame;
using menus_test::MenuScope;
using tqm::gamelib::ImageFont;
using S = MenuStatics;

constexpr int32_t kAnchor = 65;

// The panel's black fill, clipped to nothing less than the 240 x 320 screen.
DrawCall panelFill(int32_t x, int32_t y, int32_t width, int32_t height) {
  // The comparison checks every field, so any member not named here must keep its default in the
  // recorded call too.
  return {.kind = DrawCall::Fill,
          .x = x,
          .y = y,
          .width = width,
          .height = height,
          .clipWidth = 240,
          .clipHeight = 320};
}

// gtest builds a new fixture for each test, so each test starts with its own empty list of
// recorded calls.
class ScreenFrameTest : public ::testing::Test {
 protected:
  // 240 x 320 laid out with the tables of its class; texts arrive at the graphics as drawn.
  void layOut(const std::vector<Frame>& menuFrames = menus_test::menuPackFrames()) {
    // The default list is the full menu pack; tests pass a filtered or extended list to change
    // which decoration images exist.
    scope.mountWith(menuFrames, menus_test::gamePackFrames());
    setMenuLayoutTables(240, 240);
    layoutMenuScreens(false);
    ImageFont::s_useSystemFont = true;
    // The title is set after layout. Tests find its text call by the string "TITLE".
    Game::s_pageTitle = u"TITLE";
  }
  // Looks up the same mounted image the painter used, so countFrameAt can match calls by image.
  DPtr<GameImage> frame(const char16_t* name) { return Game::s_menuPack->getImage(name); }

  MenuScope scope;
  DPtr<RecordingGraphics> g = new RecordingGraphics(DImage::createImage(240, 320));
};

TEST_F(ScreenFrameTest, FramedPanelImagesAndTitle) {
  layOut();
  paintScreenFrame(g);
  ASSERT_FALSE(g->calls.empty());
  // The panel fill must be the first recorded call, before any image or text.
  EXPECT_EQ(g->calls[0], panelFill(28, 24, 177, 244));
  // Indexed by decoration number: entry i is where info<i> is drawn; entry 1 is where the tile
  // strip starts.
  const int32_t x[] = {23, 59, 77, 205, 0, 102};
  const int32_t y[] = {15, 20, 5, 8, 184, 258};
  // Image 1 is skipped here because it is drawn once per tile, which the loop below checks. u'0' +
  // i builds the names "info0" to "info5".
  for (int i : {0, 2, 3, 4, 5})
    EXPECT_EQ(countFrameAt(*g, *frame((u"info" + std::u16string(1, u'0' + i)).c_str()), x[i], y[i]),
              1)
        << i;
  // Tiles 8 wide cover the 18 pixels from X[1] to X[2] with three copies.
  EXPECT_EQ(S::s_frameTileCount, 3);
  // The tiles start at x 59, 67 and 75, so the third one ends 6 pixels past info2's x of 77.
  for (int32_t tile = 0; tile < 3; ++tile)
    EXPECT_EQ(countFrameAt(*g, *frame(u"info1"), 59 + 8 * tile, 20), 1) << tile;
  ASSERT_NE(g->textOf(u"TITLE"), nullptr);
  EXPECT_EQ(g->textOf(u"TITLE")->x, 132);
  EXPECT_EQ(g->textOf(u"TITLE")->y, 22);
  EXPECT_EQ(g->textOf(u"TITLE")->anchor, kAnchor);
}

TEST_F(ScreenFrameTest, PlainPanelPutsTheTitleBelowItsTop) {
  std::vector<Frame> plain;
  for (const Frame& f : menus_test::menuPackFrames())
    if (f.name.rfind("info", 0) != 0 || f.name.rfind("infoScroll", 0) == 0) plain.push_back(f);
  layOut(plain);
  paintScreenFrame(g);
  // Without decoration the panel is inset further and is smaller than the 177 x 244 of the framed
  // panel.
  EXPECT_EQ(g->calls[0], panelFill(35, 35, 170, 233));
  // Only the fill and the title remain: no image is drawn at all.
  ASSERT_EQ(g->calls.size(), 2u);
  EXPECT_EQ(g->calls[1].text, u"TITLE");
  EXPECT_EQ(g->calls[1].x, 120);
  // x 120 is half the 240-pixel width.
  EXPECT_EQ(g->calls[1].y, 35 + 12);
}

TEST_F(ScreenFrameTest, NoTilesStillDrawsTheOtherImages) {
  layOut();
  // The count is zeroed after layout, so painting draws no tile while the other decoration images
  // are still placed.
  S::s_frameTileCount = 0;
  paintScreenFrame(g);
  EXPECT_EQ(countFrameAt(*g, *frame(u"info1"), 59, 20), 0);
  EXPECT_EQ(countFrameAt(*g, *frame(u"info2"), 77, 5), 1);
}

// Only six decoration images have a place; a seventh is left out.
TEST_F(ScreenFrameTest, SeventhDecorationImageIsNotDrawn) {
  std::vector<Frame> frames = menus_test::menuPackFrames();
  frames.push_back({"info6", 7, 7});
  layOut(frames);
  // Layout keeps all seven images in the array, even though painting places only six.
  ASSERT_EQ(S::s_frameImages->length, 7);
  paintScreenFrame(g);
  EXPECT_EQ(countFrameAt(*g, *frame(u"info5"), 102, 258), 1);
  EXPECT_NE(g->textOf(u"TITLE"), nullptr);
}

// The fixture's right plate (70 x 12) is smaller than the left one (80 x 16).
TEST_F(ScreenFrameTest, SoftKeysSitInTheCornersByTheirOwnSize) {
  layOut();
  paintLeftSoftKey(g, u"YES");
  paintRightSoftKey(g, u"NO");
  // Each plate is placed against its own corner: 304 = 320 - 16 and 170 = 240 - 70, 308 = 320 -
  // 12.
  EXPECT_EQ(countFrameAt(*g, *frame(u"softLeft"), 0, 304), 1);
  EXPECT_EQ(countFrameAt(*g, *frame(u"softRight"), 170, 308), 1);
  EXPECT_EQ((std::pair{g->textOf(u"YES")->x, g->textOf(u"YES")->y}), (std::pair{40, 312}));
  EXPECT_EQ((std::pair{g->textOf(u"NO")->x, g->textOf(u"NO")->y}), (std::pair{201, 312}));
}

TEST_F(ScreenFrameTest, ScrollThumbFollowsThePosition) {
  struct Case {
    int32_t position, range;
    bool up, down;
    int32_t thumbY;  // -1: nothing drawn
  };
  // Text area (32, 50, 170, 206); thumb 3 x 24; marks 9 x 5.
  const Case cases[] = {
      {0, 0, true, true, -1},        {3, -1, false, false, -1},
      {0, 10, false, false, 50},     {10, 10, false, false, 50 + 206 - 24},
      {5, 10, true, false, 50 + 91}, {5, 10, false, true, 50 + 91},
  };
  layOut();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << "/" << c.range);
    g->calls.clear();
    // The flags decide whether the up and down marks are drawn on the thumb.
    S::s_scrollUpActive = c.up;
    S::s_scrollDownActive = c.down;
    paintScrollThumb(g, c.position, c.range);
    if (c.thumbY < 0) {
      EXPECT_TRUE(g->calls.empty());
      continue;
    }
    EXPECT_EQ(S::s_scrollThumbY, c.thumbY);
    // x 202 is the text area's right edge, 32 + 170.
    EXPECT_EQ(countFrameAt(*g, *frame(u"infoScroll"), 202, c.thumbY), 1);
    EXPECT_EQ(countFrameAt(*g, *frame(u"infoScrollLU"), 202, c.thumbY), c.up ? 1 : 0);
    // The down mark ends at the thumb's bottom: its top is thumbY + 24 - 5.
    EXPECT_EQ(countFrameAt(*g, *frame(u"infoScrollLD"), 202, c.thumbY + 24 - 5), c.down ? 1 : 0);
  }
}

// The fixture font: letters 6 wide, the space 4.
TEST(PadCentredTest, PadsUntilOneMoreWouldReachTheWidth) {
  struct Case {
    int32_t width;
    std::u16string text;
    char16_t pad;
    std::u16string expected;
  };
  // With a width above 0, one pair of pads is always added. After that, pairs are added only while
  // one more pair would leave the text narrower than the width. For width 50: "ABCDEFGHIJ" is 60
  // wide, one pair gives 68, and the next would give 76, so one pair stays. For width 29: "AB" is
  // 12 wide, two pairs give 28, and a third would give 36, so two pairs stay.
  const Case cases[] = {
      {0, u"AB", u' ', u"AB"},
      {-5, u"AB", u' ', u"AB"},
      {28, u"AB", u' ', u" AB "},
      {29, u"AB", u' ', u"  AB  "},
      {100, u"AB", u' ', u"          AB          "},
      {50, u"ABCDEFGHIJ", u' ', u" ABCDEFGHIJ "},
      {36, u"AB", u'-', u"-AB-"},
      {37, u"AB", u'-', u"--AB--"},
      {30, u"", u' ', u"      "},
  };
  MenuScope scope;
  scope.mount();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width);
    EXPECT_EQ(padCentred(c.width, c.text.c_str(), c.pad)->view(), c.expected);
  }
}

// A space that adds no width would never reach the target.
TEST(PadCentredTest, StopsWhenPaddingStopsWidening) {
  MenuScope scope;
  // The advance is set before mount, so the mounted font uses it.
  scope.spaceAdvance = 0;
  scope.mount();
  EXPECT_EQ(padCentred(100, u"AB", u' ')->view(), u" AB ");
  EXPECT_EQ(padCentred(100, u"", u' ')->view(), u"  ");
}

}  // namespace
}  // namespace zelvar
