/*
 * Runs the scrolling text page that PageStatics holds. startPage builds the line and value arrays.
 * updateTextPage reads each tick's input to scroll or close the page, and paintTextPage draws the
 * visible rows inside the common frame. A line starting with an image token draws a help picture,
 * and scrolling skips past lines marked as image room so a picture is not cut at the window's
 * bottom edge. s_pageDirty links update and paint: scrolling sets it, and painting clears it
 * unless pages repaint every frame. s_pageRows is the window height in lines, and textPageRows
 * works it out from the font.
 */
#include "zelvar/menus/TextPage.h"

#include "common/lang/DExceptionBase.h"
#include "common/lang/DInteger.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/PageStatics.h"
#include "zelvar/menus/ScreenFrame.h"

namespace zelvar {

namespace {

using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;
using tqm::lang::DExceptionBase;
using tqm::lang::DInteger;
namespace Code = tqm::lang::DExceptionCode;

// Lines a drag must move before the page follows it.
constexpr int32_t kDragStep = 2;

// Needs s_pageLines to be non-null. Every caller reaches it only while a page exists.
int32_t lineCount() { return PageStatics::s_pageLines->length; }

bool continuesImage(int32_t index) {
  DPtr<DString> line = PageStatics::s_pageLines[index];
  // A null line counts as text, not as image room.
  return line && line->startsWith(kImageRoomToken);
}

// Drags in the help text on a touch screen, taps on its upper or lower half elsewhere. While
// the stylus is down on a touch screen only a drag scrolls; the keys scroll any page, since a
// player without a stylus could not read past the first rows otherwise.
void takePointerScroll() {
  auto& flags = ScreenCanvas::s_actionFlags;
  const TextRect text = textRect();
  const int32_t x = ScreenCanvas::s_pointerX;
  const int32_t y = ScreenCanvas::s_pointerY;
  // Only the help page takes pointer scrolling, and only between the left and right edges of its
  // text rectangle.
  const bool inHelpText =
      Game::s_appState == STATE_HELP && x > text.x && x < text.x + text.width;
  if (isTouchScreen()) {
    // Without a press or a drag, the key flags set this tick are left as they are.
    if (!flags.pointerPressed && !flags.pointerDragged) return;
    const int32_t moved = y - ScreenCanvas::s_pointerPrevY;
    // Dragging down scrolls up. For example, with previous y 40 and y now 43, moved is 3 ≥
    // kDragStep, so up is set. A move of 1 pixel does not count.
    if (inHelpText && flags.pointerDragged && y > text.y && y < text.y + text.height &&
        (moved >= kDragStep || moved <= -kDragStep)) {
      flags.up = moved >= kDragStep;
      flags.down = moved <= -kDragStep;
    } else {
      // A press, a drag outside the help text or a move under kDragStep clears both flags, so the
      // tick does not scroll.
      flags.up = false;
      flags.down = false;
    }
    return;
  }
  if (!inHelpText || !flags.pointerPressed) return;
  // For example, text.y 20 and height 100 put the middle at 70. y 20..69 scrolls up, 71..120
  // scrolls down, and exactly 70 does neither.
  const int32_t middle = text.y + text.height / 2;
  if (y >= text.y && y < middle) flags.up = true;
  if (y > middle && y <= text.y + text.height) flags.down = true;
}

void closePage() {
  // A null s_pageLines makes paintTextPage stop drawing. Setting the dirty flag makes the next
  // page paint on its first frame.
  PageStatics::s_pageLines = nullptr;
  PageStatics::s_pageValues = nullptr;
  PageStatics::s_pageTwoColumns = false;
  Game::clearInput();
  PageStatics::s_pageDirty = true;
  PageStatics::s_pageTop = 0;
}

void scrollDown() {
  int32_t& top = PageStatics::s_pageTop;
  const int32_t rows = PageStatics::s_pageRows;
  // Moves down one line while lines remain below the window. It then keeps going while the line
  // about to enter at the bottom is image room, so the last row never lands inside a picture's
  // space.
  if (top + rows < lineCount()) ++top;
  while (top + rows < lineCount() && continuesImage(top + rows)) ++top;
}

void scrollUp() {
  int32_t& top = PageStatics::s_pageTop;
  const int32_t rows = PageStatics::s_pageRows;
  // Steps back one line. It steps further while the line just below the window still belongs to an
  // image, which would otherwise leave the picture cut at the bottom.
  if (top >= 1) --top;
  while (top >= 1 && top + rows < lineCount() && continuesImage(top + rows)) --top;
}

void paintLine(const DPtr<DGraphics>& g, int32_t k, int32_t rowTop, const TextRect& text) {
  DPtr<DString> line = PageStatics::s_pageLines[k];
  if (!line) return;
  // Text lines draw at the left of the text rectangle. Lines with an image token go on to the
  // picture branch.
  if (!line->startsWith(kImageToken)) {
    ImageFont::drawString(g, line, text.x, rowTop, kAnchorLeftTop);
    // The values end inside the text area, a pixel clear of the scroll bar beside it.
    if (PageStatics::s_pageTwoColumns)
      ImageFont::drawString(g, PageStatics::s_pageValues[k],
                            text.x + text.width - glyphOverhang() - 1, rowTop, kAnchorRightTop);
    return;
  }
  DPtr<DImage> image = pageImageOf(line);
  if (!image) return;
  // A left-image token draws at the text's left edge. Otherwise the picture is centred on the
  // screen: a 176-wide screen and a 100-wide image give x = 38.
  const int32_t x = line->startsWith(kLeftImageToken)
                        ? text.x
                        : (ScreenCanvas::s_screenWidth - image->getWidth()) / 2;
  g->drawImage(image, x, rowTop, kAnchorLeftTop, 0);
}

}  // namespace

TextRect textRect() {
  DPtr<DintArray> rect = Game::s_frameMetrics;
  // The frame metrics are laid out as x, y, width, height.
  return {rect[0], rect[1], rect[2], rect[3]};
}

int32_t textPageRows() {
  const int32_t pitch = ImageFont::getHeight() + MenuStatics::s_lineGap;
  // For example, font height 10 and gap 1 in a height of 100 give 9 rows. A pitch of 0 or less
  // gives 0 instead of a division.
  return pitch > 0 ? textRect().height / pitch : 0;
}

void startPage(int32_t count, const char16_t* fill, bool twoColumns) {
  // Every line starts as fill and every value as an empty string, so a builder only sets the lines
  // it uses. s_pageDirty and s_pageRows are left unchanged here.
  DPtr<DObjectArrayOf<DString>> lines = new DObjectArrayOf<DString>(count);
  DPtr<DObjectArrayOf<DString>> values = new DObjectArrayOf<DString>(count);
  for (int32_t i = 0; i < count; ++i) {
    lines[i] = DPtr<DString>(fill);
    values[i] = DPtr<DString>(u"");
  }
  PageStatics::s_pageLines = lines;
  PageStatics::s_pageValues = values;
  PageStatics::s_pageTwoColumns = twoColumns;
  PageStatics::s_pageTop = 0;
}

DPtr<DString> listEntry(const DPtr<DObjectArrayOf<DString>>& list, int32_t index) {
  // Gives an empty string for a null list, an index outside it or a null entry, so callers can
  // index text lists without checking first.
  if (!list || index < 0 || index >= list->length || !list[index]) return u"";
  return list[index];
}

DPtr<DImage> pageImageOf(DPtr<DString> token) {
  if (!token->startsWith(kLeftImageToken) && !token->startsWith(kCentredImageToken))
    return nullptr;
  DPtr<DObjectArrayOf<DImage>> images = MenuStatics::s_helpImages;
  if (!images) return nullptr;
  int32_t index = -1;
  try {
    // The digits after the token prefix index s_helpImages. A non-numeric tail returns null, and
    // any other exception is rethrown.
    index = DInteger::parseIntUnits(token->view().substr(kImageTokenLength));
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::NumberFormat)) throw;
    return nullptr;
  }
  if (index < 0 || index >= images->length) return nullptr;
  return images[index];
}

void paintTextPage(DPtr<DGraphics> g) {
  // There is nothing to paint without a page. When s_redrawPagesAlways is off, only a dirty page
  // repaints.
  if (!PageStatics::s_pageLines || !PageStatics::s_pageDirty) return;
  PageStatics::s_pageDirty = PageStatics::s_redrawPagesAlways;
  paintScreenFrame(g);
  paintBottomStrip(g);
  paintLeftSoftKey(g, Game::s_strOk);
  // The range is the number of lines beyond the window. For example, 20 lines and 9 rows let the
  // top run from 0 to 11.
  paintScrollThumb(g, PageStatics::s_pageTop, lineCount() - PageStatics::s_pageRows);
  const TextRect text = textRect();
  const int32_t pitch = ImageFont::getHeight() + MenuStatics::s_lineGap;
  for (int32_t i = 0; i < PageStatics::s_pageRows; ++i) {
    const int32_t k = PageStatics::s_pageTop + i;
    // A page shorter than the window stops at its last line.
    if (k >= lineCount()) break;
    paintLine(g, k, text.y + i * pitch, text);
  }
}

bool updateTextPage() {
  // The arrow marks show only in a tick that scrolled, so they are cleared before any input is
  // read.
  MenuStatics::s_scrollUpActive = false;
  MenuStatics::s_scrollDownActive = false;
  takePointerScroll();
  auto& flags = ScreenCanvas::s_actionFlags;
  // Fire or the left soft key closes the page before scrolling is considered. The true result
  // tells the caller that the page has closed.
  if (flags.fire || flags.leftSoft) {
    closePage();
    return true;
  }
  if (flags.down) {
    PageStatics::s_pageDirty = true;
    MenuStatics::s_scrollDownActive = true;
    scrollDown();
  }
  // Down and up are separate checks, so both can apply in the same tick, down first.
  if (flags.up) {
    PageStatics::s_pageDirty = true;
    MenuStatics::s_scrollUpActive = true;
    scrollUp();
  }
  return false;
}

}  // namespace zelvar
