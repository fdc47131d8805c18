/*
 * Runs the start-up language chooser. load sizes a box from the screen and the language count, and
 * keeps a copy of the background picture with a darkened band under the box. paint draws that
 * picture, the highlighted row, the language names and the OK label. tick moves the highlight with
 * up and down, turns taps into fire or left-soft, and on either stores the highlighted language
 * and shows the first game screen. load must run before paint or tick because both use its box
 * layout, and the highlighted row is static, so it outlives the object.
 */
#include "LangMenu/LangMenu.h"

#include <algorithm>
#include <cstdlib>

#include "gamelib/GameLib.h"
#include "gamelib/ImageFont.h"
#include "gamelib/LangInfo.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/menus/GameMenu.h"

namespace zelvar {

namespace {

using tqm::gamelib::ActionFlags;
using tqm::gamelib::GameLib;
using tqm::gamelib::ImageFont;
using tqm::gamelib::LangInfo;
using tqm::gamelib::ScreenCanvas;
using tqm::microedition::lcdui::Anchor::HCENTER;
using tqm::microedition::lcdui::Anchor::VCENTER;

using tqm::gamelib::now;

}  // namespace

// Always returns a copy, even when the band is empty. A single row of pixels with |amount| in the
// alpha byte, white for a positive amount and black otherwise, is blended over each line of the
// copy. For -160 that is black at alpha 160 from x0 to x1.
DPtr<DImage> darkenBand(DPtr<DImage> image, int32_t amount, int32_t x0, int32_t x1) {
  if (!image) return nullptr;
  const int32_t width = x1 - x0 + 1;
  DPtr<DImage> copy = DImage::createImage(image, 0);
  if (width < 1) return copy;
  const uint32_t alpha = static_cast<uint32_t>(std::abs(amount)) << 24;
  const uint32_t colour = amount > 0 ? 0xFFFFFFu : 0x000000u;
  DPtr<DintArray> row = new DintArray(width);
  for (int32_t i = 0; i < width; ++i) row[i] = static_cast<int32_t>(alpha | colour);
  DPtr<DGraphics> g = copy->getGraphics();
  for (int32_t y = 0; y < copy->getHeight(); ++y) g->drawRGB(row, 0, width, x0, y, width, 1, true);
  return copy;
}

// The screen is filled black first, so a missing or smaller picture leaves black around it.
void paintBackground(const DPtr<DGraphics>& g, const DPtr<DImage>& background) {
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  g->setColor(0x000000);
  g->fillRect(0, 0, width, height);
  if (background) g->drawImage(background, width / 2, height / 2, HCENTER | VCENTER, 0);
}

// Each new menu starts with no highlighted row, because the row is shared by all instances.
LangMenu::LangMenu() { s_touchedRow = -1; }

DPtr<DString> LangMenu::getLanguageName(int32_t index) {
  return LangInfo::getInstance()->getLanguageName(index);
}

// Example on a 240×320 screen with 4 languages: boxWidth 160, rowHeight 320/6 = 53, boxHeight 212,
// boxX 40, boxY 54. Dividing by count + 2 leaves about one row free above and below the box.
void LangMenu::load() {
  // Every text table is found through the language list: the game's data must hold it.
  GameLib::requireResource(u"lang.dat");
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  const int32_t count = LangInfo::getInstance()->getCount();
  // The highlight starts on the language already in use.
  s_touchedRow = currentLanguageId();
  boxWidth = (width / 3) * 2;
  rowHeight = height / (count + 2);
  boxHeight = rowHeight * count;
  boxX = (width - boxWidth) >> 1;
  boxY = (height - boxHeight) >> 1;
  // The band under the list box; the picture is drawn centred.
  DPtr<DImage> back = GameLib::loadImage(u"img/back");
  const int32_t imageWidth = back ? back->getWidth() : width;
  // The picture is centred, so image x equals screen x plus (imageWidth - width) / 2. Adding a
  // sixth of the width lands on boxX. Example: image 360 wide, screen 240: x0 = 60 + 40 = 100, and
  // the band 100..260 covers screen x 40..200, which is the box. With no picture, darkenBand gets
  // null and returns null.
  const int32_t x0 = (imageWidth - width) / 2 + (width / 3) / 2;
  background = darkenBand(back, kBackgroundShade, x0, imageWidth - x0);
  okLabel = u"OK";
  // Taps closer than kTapGuardMs to the moment the menu loads are ignored by handleTap.
  lastTapTime = now();
}

void LangMenu::release() {
  okLabel = nullptr;
  background = nullptr;
}

void LangMenu::paint(DPtr<DGraphics> g) {
  const int32_t height = ScreenCanvas::s_screenHeight;
  paintBackground(g, background);
  if (s_touchedRow >= 0) {
    g->setColor(kHighlightColour);
    // Inset by one pixel on every side so neighbouring highlighted rows would not touch.
    g->fillRect(boxX + 1, boxY + rowHeight * s_touchedRow + 1, boxWidth - 2, rowHeight - 2);
  }
  g->setColor(kTextColour);
  // On screens taller than 320 the names sit 2 pixels higher.
  const int32_t lift = height < 321 ? 0 : 2;
  const int32_t count = LangInfo::getInstance()->getCount();
  for (int32_t i = 0; i < count; ++i)
    ImageFont::drawString(g, getLanguageName(i), boxX + boxWidth / 2,
                          rowHeight * i + rowHeight / 4 - lift + boxY, HCENTER | VCENTER);
  g->setColor(kLabelColour);
  // The label is centred in the left margin and at least half a font height plus 3 pixels above
  // the bottom edge.
  const int32_t margin = std::max(boxX, ImageFont::getHeight() + 6);
  ImageFont::drawString(g, okLabel, boxX / 2, height - margin / 2, HCENTER | VCENTER);
}

void LangMenu::tick() {
  ActionFlags& flags = ScreenCanvas::s_actionFlags;
  // With no row chosen, a key or tap acts on the first row.
  if (s_touchedRow < 0) s_touchedRow = 0;
  if (!flags.anyKey && !flags.pointerPressed) return;
  const int32_t count = LangInfo::getInstance()->getCount();
  // Both directions wrap. With 4 languages, up from row 0 gives row 3 and down from row 3 gives
  // row 0.
  if (flags.up) s_touchedRow = s_touchedRow == 0 ? count - 1 : s_touchedRow - 1;
  if (flags.down) s_touchedRow = s_touchedRow >= count - 1 ? 0 : s_touchedRow + 1;
  if (flags.pointerPressed) {
    // A tap may set fire or leftSoft, so it is handled before the check below.
    handleTap();
    flags.pointerPressed = false;
  }
  if (!flags.fire && !flags.leftSoft) {
    clearInput();
    return;
  }
  if (s_touchedRow >= 0) {
    setLanguageId(s_touchedRow);
    // Replaces this screen; the application holds it until the tick returns.
    GameLib::showFirstScreen();
  }
  clearInput();
}

// The guard is measured from the last tap inside the box, or from load. Taps at the bottom left do
// not reset it.
void LangMenu::handleTap() {
  const int64_t time = now();
  const int64_t elapsed = time - lastTapTime;
  if (elapsed <= kTapGuardMs) return;
  ActionFlags& flags = ScreenCanvas::s_actionFlags;
  const int32_t x = ScreenCanvas::s_pointerX;
  const int32_t y = ScreenCanvas::s_pointerY;
  if (boxX <= x && x <= boxX + boxWidth && boxY <= y && y <= boxY + boxHeight) {
    // Example with boxY 54 and rowHeight 53: y = 170 gives row 2. y equal to boxY + boxHeight
    // gives row count, which the bounds check rejects.
    const int32_t row = (y - boxY) / rowHeight;
    if (row >= 0 && row < LangInfo::getInstance()->getCount()) {
      s_touchedRow = row;
      GameLib::repaintNow();
      // A tap on a row both highlights and chooses it. The repaint shows the highlight before tick
      // switches screens.
      flags.fire = true;
    }
    lastTapTime = time;
  } else if (0 <= x && x <= boxX && y >= ScreenCanvas::s_screenHeight - rowHeight) {
    flags.leftSoft = true;
  }
}

}  // namespace zelvar
