// The text page and the key screen as painted: rows at the line pitch, the right column,
// pictures, the dirty flag; the key grid's cursor, captured cell and command outline.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gamelib/StringManager.h"
#include "projects/zelvar/src/zelvar/menus/MenuFixtures.h"
#include "support/LargestAllocation.h"
#include "support/RecordingGraphics.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/MenuLayout.h"
#include "zelvar/menus/PageStatics.h"
#include "zelvar/menus/TextPage.h"

namespace zelvar {
namespace {

using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;

// The menu packs and font of class "other" on 240 x 320, the layout worked out, and texts that
// arrive at the recording graphics with their own point and anchor.
class PagePaintTest : public ::testing::Test {
 protected:
  PagePaintTest() {
    scope.mount();
    layoutMenuScreens(false);
    Game::s_strOk = u"OK";
    // The loading sequence builds the border strips; the bottom one is all these painters use.
    MenuStatics::s_borderStrips = new DObjectArrayOf<DImage>(3);
    MenuStatics::s_borderStrips[0] = DImage::createImage(240, 16);
    Game::s_pageTitle = u"TITLE";
    screen = DImage::createImage(240, 320);
    g = new RecordingGraphics(screen);
  }
  ~PagePaintTest() override {
    ImageFont::s_useSystemFont = false;
    releasePageStatics();
  }

  // Page texts in the recorded order.
  std::vector<DrawCall> pageTexts() {
    std::vector<DrawCall> found;
    for (const DrawCall& call : g->of(DrawCall::Text))
      if (call.anchor == kAnchorLeftTop || call.anchor == kAnchorRightTop) found.push_back(call);
    return found;
  }

  menus_test::MenuScope scope;
  DPtr<DImage> screen;
  DPtr<RecordingGraphics> g;
};

TEST_F(PagePaintTest, RowsFollowTheLinePitchFromTheWindowsFirstLine) {
  ImageFont::s_useSystemFont = true;
  MenuStatics::s_lineGap = 5;
  startPage(6, u"", true);
  const char16_t* lines[] = {u"A", u"B", u"C", u"D", u"E", u"F"};
  for (int32_t i = 0; i < 6; ++i) {
    PageStatics::s_pageLines[i] = DPtr<DString>(lines[i]);
    PageStatics::s_pageValues[i] = DPtr<DString>(u"") + i;
  }
  PageStatics::s_pageRows = 3;
  PageStatics::s_pageTop = 2;
  PageStatics::s_pageDirty = true;
  PageStatics::s_redrawPagesAlways = false;
  paintTextPage(g);
  const TextRect text = textRect();
  const int32_t pitch = ImageFont::getHeight() + 5;
  const std::vector<DrawCall> drawn = pageTexts();
  ASSERT_EQ(drawn.size(), 6u);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn[2 * i].text, std::u16string(lines[2 + i]));
    EXPECT_EQ(drawn[2 * i].x, text.x);
    EXPECT_EQ(drawn[2 * i].y, text.y + i * pitch);
    EXPECT_EQ(drawn[2 * i + 1].text, std::u16string(1, static_cast<char16_t>(u'2' + i)));
    EXPECT_EQ(drawn[2 * i + 1].x, text.x + text.width - 1) << "a pixel clear of the scroll bar";
    EXPECT_EQ(drawn[2 * i + 1].anchor, kAnchorRightTop);
  }
  EXPECT_FALSE(PageStatics::s_pageDirty);
  g->calls.clear();
  paintTextPage(g);
  EXPECT_TRUE(g->calls.empty()) << "a clean page is not painted again";
}

// Pages are painted again every frame where the screen asks for it: lines of words, each
// checked for a picture token, and pictures (one the page has, one it lacks) come to the
// screen without a heap allocation.
TEST_F(PagePaintTest, APageOfWordsIsPaintedAgainWithoutAllocating) {
  if (!LargestAllocation::available()) GTEST_SKIP() << "needs AddressSanitizer's allocation hook";
  MenuStatics::s_helpImages = new DObjectArrayOf<DImage>(1);
  MenuStatics::s_helpImages[0] = DImage::createImage(40, 20);
  startPage(6, u"", true);
  const char16_t* lines[] = {u"Catch the capsules", u"",         u"_ not a picture",
                             u"Speed",              u"_img_c_0", u"_img_l_7"};
  for (int32_t i = 0; i < 6; ++i) {
    PageStatics::s_pageLines[i] = DPtr<DString>(lines[i]);
    PageStatics::s_pageValues[i] = DPtr<DString>(u"") + i;
  }
  PageStatics::s_pageRows = 6;
  PageStatics::s_redrawPagesAlways = true;
  PageStatics::s_pageDirty = true;
  DPtr<DGraphics> plain = screen->getGraphics();
  paintTextPage(plain);
  for (int frame = 0; frame < 3; ++frame) {
    LargestAllocation allocations;
    paintTextPage(plain);
    EXPECT_EQ(allocations.count(), 0u) << "frame " << frame;
  }
}

TEST_F(PagePaintTest, PictureLinesDrawTheirPictureAndNothingElse) {
  DPtr<DObjectArrayOf<DImage>> pictures = new DObjectArrayOf<DImage>(2);
  pictures[0] = DImage::createImage(40, 20);
  pictures[1] = DImage::createImage(10, 10);
  MenuStatics::s_helpImages = pictures;
  startPage(7, u"", false);
  const char16_t* lines[] = {u"_img_c_0", u"_img+",    u"_img_l_1", u"_img_l_7",
                             u"_imgx",    u"_img_c_x", u"_img_c_"};
  for (int32_t i = 0; i < 7; ++i) PageStatics::s_pageLines[i] = DPtr<DString>(lines[i]);
  PageStatics::s_pageRows = 7;
  PageStatics::s_pageDirty = true;
  paintTextPage(g);
  const TextRect text = textRect();
  const int32_t pitch = ImageFont::getHeight() + MenuStatics::s_lineGap;
  std::vector<std::pair<int32_t, int32_t>> pictureDraws;
  for (const DrawCall& call : g->calls)
    if (call.kind == DrawCall::Image &&
        (call.image == pictures[0].get() || call.image == pictures[1].get()))
      pictureDraws.emplace_back(call.x, call.y);
  EXPECT_EQ(pictureDraws, (std::vector<std::pair<int32_t, int32_t>>{
                              {(240 - 40) / 2, text.y}, {text.x, text.y + 2 * pitch}}));
}

TEST_F(PagePaintTest, TheKeyGridMarksTheCapturedCellAndTheChosenCommand) {
  ImageFont::s_useSystemFont = true;
  Game::s_strCntrl = tqm::gamelib::StringManager::split(u"UP;DOWN;LEFT;RIGHT", u';');
  Game::s_strDefault = u"DEFAULTS";
  Game::s_strCancel = u"CANCEL";
  DPtr<CustomControls> controls = new CustomControls(31);  // five rows, four names
  controls->init(u"ZelvarOndel");
  controls->resetToDefaults();
  controls->keys[0][1] = CustomControls::kEmptySlot;
  controls->cursorRow = 1;
  controls->cursorColumn = 1;
  controls->capturing = true;
  controls->paint(g);
  const int32_t h = controls->rowHeight;
  const int32_t rowY = controls->y + h + 2;
  const DrawCall* question = g->textOf(u"?");
  ASSERT_NE(question, nullptr);
  // Centred between the captured cell's lines.
  const int32_t cellLeft = controls->x + controls->labelWidth + controls->columnWidth;
  const int32_t left = question->x - cellLeft - 1;
  const int32_t right = cellLeft + controls->columnWidth - question->x - ImageFont::stringWidth(u"?");
  EXPECT_GT(left, 0);
  EXPECT_LE(std::abs(left - right), 1);
  EXPECT_EQ(question->y, rowY);
  int upKeys = 0;
  for (const DrawCall& call : g->of(DrawCall::Text)) upKeys += call.y == controls->y + 2 && call.x > controls->x + controls->labelWidth;
  EXPECT_EQ(upKeys, 1) << "an empty slot shows nothing";
  EXPECT_NE(g->textOf(u"DEFAULTS"), nullptr);
  EXPECT_NE(g->textOf(u"CANCEL"), nullptr);
  const DrawCall* cursor = nullptr;
  for (const DrawCall& call : g->calls)
    if (call.kind == DrawCall::Fill && call.colour == controls->cursorColour) cursor = &call;
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->x, controls->x + controls->labelWidth + controls->columnWidth + 1);
  EXPECT_EQ(cursor->y, controls->y + h + 1);
}

}  // namespace
}  // namespace zelvar
