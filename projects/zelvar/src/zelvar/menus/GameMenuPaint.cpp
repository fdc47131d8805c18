#include <algorithm>

#include "gamelib/GameImage.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/ScreenFrame.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameImage;
using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;
using tqm::microedition::lcdui::Anchor::HCENTER;
using tqm::microedition::lcdui::Anchor::LEFT;
using tqm::microedition::lcdui::Anchor::RIGHT;
using tqm::microedition::lcdui::Anchor::TOP;
using tqm::microedition::lcdui::Anchor::VCENTER;
using S = MenuStatics;

// "platform.type" of a device without soft-key labels on the menu pages.
constexpr int32_t kPlatformWithoutSoftLabels = 6;

void draw(const DPtr<DGraphics>& g, const DPtr<GameImage>& image, int32_t x, int32_t y) {
  image->draw(g, x, y, false, 255);
}

// The arrows breathe out while gliding and in again as the glide settles.
int32_t arrowOffset(int32_t glideSteps, int32_t arrowWidth) {
  switch (glideSteps) {
    case 0:
    case 4: return arrowWidth;
    case 1:
    case 2:
    case 3: return arrowWidth + arrowWidth / 2;
    case 5: return arrowWidth / 2;
    default: return 0;
  }
}

// The title's top edge, a border and a half down.
int32_t titleY() {
  const int32_t border = S::s_borderStrips[0]->getHeight();
  return 2 * border - border / 2;
}

// Where rows may show: below the title, whose picture is see-through between its letters, by
// the room of the up mark a selected row carries above it. A drag stops the page anywhere, and
// a row flush against the title's lower edge would touch its letters.
int32_t rowsTop() {
  if (!Game::s_headerImage) return 0;
  return titleY() + Game::s_headerImage->getHeight() + S::s_infoScrollUpImage->height + 1;
}

// And above the soft-key bar: the bottom border with the soft keys standing on it, whose
// background shows between the keys.
int32_t rowsBottom() {
  int32_t bar = S::s_borderStrips[0]->getHeight();
  for (int32_t k = 0; k < 2; ++k)
    bar = std::max(bar, DPtr<GameImage>(Game::s_softKeyImages[k])->height);
  return ScreenCanvas::s_screenHeight - bar;
}

void paintBorders(const DPtr<DGraphics>& g, int32_t width, int32_t height) {
  DPtr<DImage> horizontal = S::s_borderStrips[0];
  DPtr<DImage> vertical = S::s_borderStrips[1];
  g->drawImageOpaque(horizontal, 0, height - horizontal->getHeight(), TOP | LEFT, 0);
  g->drawImageOpaque(horizontal, 0, 0, TOP | LEFT, 0);
  g->drawImageOpaque(vertical, 0, 0, TOP | LEFT, 0);
  g->drawImageOpaque(vertical, width - vertical->getWidth(), 0, TOP | LEFT, 0);
  DPtr<GameImage> leftCorner = Game::s_cornerImages[0];
  DPtr<GameImage> rightCorner = Game::s_cornerImages[1];
  leftCorner->draw(g, 0, 0, true, 255);
  rightCorner->draw(g, width - rightCorner->width, 0, true, 255);
  if (Game::s_headerImage) g->drawImage(Game::s_headerImage, width / 2, titleY(), TOP | HCENTER, 0);
}

}  // namespace

void GameMenu::paint(DPtr<DGraphics> g) {
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  advanceAnimation();
  const int32_t top = rowsTop();
  const int32_t bottom = rowsBottom();
  g->setClip(0, top, width, bottom - top);
  paintArrows(g);
  paintRows(g, top, bottom);
  g->setClip(0, 0, width, height);
  paintBorders(g, width, height);
  paintSoftKeys(g);
}

// Frame counters advance per paint. The right arrow set may have fewer frames than the left.
void GameMenu::advanceAnimation() {
  const int32_t arrowFrames =
      std::min(S::s_itemArrowFrames[0]->length, S::s_itemArrowFrames[1]->length);
  if (++s_arrowFrame >= arrowFrames) s_arrowFrame = 0;
  if (++s_ledFrame >= S::s_ledOnFrames->length) s_ledFrame = 0;
}

void GameMenu::paintArrows(const DPtr<DGraphics>& g) {
  DPtr<GameImage> left = S::s_itemArrowFrames[0][s_arrowFrame];
  DPtr<GameImage> right = S::s_itemArrowFrames[1][s_arrowFrame];
  const int32_t offset =
      arrowOffset(glideSteps, DPtr<GameImage>(S::s_itemArrowFrames[0][0])->width);
  draw(g, left, arrowPos[0] - offset, arrowY + scrollY);
  draw(g, right, arrowPos[1] + offset, arrowY + scrollY);
}

// A row that would reach above `rowsTop` or below `rowsBottom` is not drawn at all: half
// hidden under the title or the soft-key bar, it would read as a broken button. The page
// scrolls the selected row to the focus line between them, so every row shows in its turn.
void GameMenu::paintRows(const DPtr<DGraphics>& g, int32_t rowsTop, int32_t rowsBottom) {
  const int32_t height = ScreenCanvas::s_screenHeight;
  const int32_t buttonHeight = S::s_itemImages[0]->height;
  s_firstVisible = 0;
  s_firstRowY = -height;
  for (int32_t i = 0; i < itemCount(); ++i) {
    const int32_t top = scrollY + itemY[i];
    if (top < rowsTop) {
      ++s_firstVisible;
      continue;
    }
    if (top + buttonHeight > rowsBottom) continue;
    if (s_firstRowY == -height) s_firstRowY = scrollY;
    paintRow(g, i, top);
  }
}

void GameMenu::paintRow(const DPtr<DGraphics>& g, int32_t index, int32_t top) {
  const bool lit = hasLedFlags && ledFlags && index < ledFlags->length && ledFlags[index];
  int32_t button = 0;
  if (!lit && !itemOn[index])
    button = 1;
  else if (index == selected)
    button = 2 + s_ledFrame;
  g->drawImageOpaque(S::s_buttonImages[button], buttonX[index], top, TOP | LEFT, 0);
  if (index == selected) {
    const DPtr<GameImage>& up = S::s_infoScrollUpImage;
    const DPtr<GameImage>& down = S::s_infoScrollDownImage;
    const int32_t hintX = centreX[index] - up->width / 2;
    if (index > 0) draw(g, up, hintX, top - up->height - 1);
    if (index < itemCount() - 1) draw(g, down, hintX, top + S::s_itemImages[0]->height + 1);
    if (isValueItem(index)) paintValueMarks(g, index, top);
  }
  paintLabel(g, index);
}

void GameMenu::paintValueMarks(const DPtr<DGraphics>& g, int32_t index, int32_t top) {
  const int32_t arrowWidth = DPtr<GameImage>(S::s_itemArrowFrames[0][0])->width;
  const int32_t middle = top + S::s_itemImages[1]->height / 2;
  const DPtr<GameImage>& left = S::s_infoScrollLeftImage;
  const DPtr<GameImage>& right = S::s_infoScrollRightImage;
  draw(g, left, arrowPos[0] - arrowWidth, middle - left->height / 2);
  draw(g, right, arrowPos[1] + left->width + arrowWidth, middle - right->height / 2);
  if (isMainMenu()) return;
  const int32_t touch = isTouchScreen() ? 1 : 0;
  const int32_t volume = index == 2 - touch ? Game::s_soundManager->getSoundVolume()
                                            : Game::s_soundManager->getMusicVolume();
  // Under the label's line, inside the button: drawn over the label's top the bar would hide
  // behind its letters.
  const int32_t fontHeight = ImageFont::getHeight();
  const int32_t barY = textY[index] + scrollY - (fontHeight >> 1) + fontHeight;
  const DPtr<GameImage>& step = S::s_progressStepImage;
  for (int32_t k = 0; kVolumeStep * k < volume; ++k)
    step->draw(g, centreX[index] + 1 + (step->width + 2) * (k - 5), barY, true, 255);
}

void GameMenu::paintLabel(const DPtr<DGraphics>& g, int32_t index) {
  DPtr<DString> label = labelOf(index);
  const int32_t y = textY[index] + scrollY;
  if (isMainMenu() && isValueItem(index)) {
    DPtr<DImage> flag = getCurrentLanguageImage();
    int32_t flagWidth = 0;
    if (flag) {
      g->drawImage(flag, centreX[index] - ImageFont::stringWidth(label) / 2, y, VCENTER | RIGHT, 0);
      flagWidth = flag->getWidth();
    }
    ImageFont::drawStringInClip(g, label, centreX[index] + flagWidth / 2, y, kAnchorCentred);
    return;
  }
  ImageFont::drawStringInClip(g, label, centreX[index], y, kAnchorCentred);
}

void GameMenu::paintSoftKeys(const DPtr<DGraphics>& g) {
  const bool labels =
      tqm::lang::DSystem::getIntProperty(u"platform.type") != kPlatformWithoutSoftLabels;
  if (labels) paintLeftSoftKey(g, Game::s_strOk);
  if (!isMainMenu())
    paintRightSoftKey(g, Game::s_strBack);
  else if (labels)
    paintRightSoftKey(g, Game::s_strExit);
}

}  // namespace zelvar
