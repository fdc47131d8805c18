/*
 * Draws the in-game panel and the level box from images that loadHudImages puts into Game and
 * PageStatics statics. loadHudImages must run before any painter, and releaseHudImages clears the
 * same statics again. paintHudPanel draws the panel image first. Over it go the score digits right
 * to left, the speed gauge clipped to a share of its image, and two lamps that follow the timed
 * bonuses. paintLevelInfo wraps the level text to the box width. It then draws either a plain
 * black box with a bracketed number or the three-piece frame with two digit images.
 */
#include "zelvar/menus/HudPanel.h"

#include <algorithm>

#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/menus/PageStatics.h"
#include "zelvar/menus/ScreenFrame.h"
#include "zelvar/menus/WrapText.h"

namespace zelvar {

namespace {

using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;
using tqm::lang::DintArray2d;

// Level-box frames: top, text row, bottom.
constexpr int32_t kBoxTop = 0;
// Indices into PageStatics::s_levInfoFrames; hasBoxFrames needs an entry at kBoxBottom, so all
// three pieces exist.
constexpr int32_t kBoxRow = 1;
constexpr int32_t kBoxBottom = 2;
// Only two digit places are drawn, so larger numbers are clamped to this.
constexpr int32_t kLargestLevelNumber = 99;

// Every piece but the panel background goes through here with false and 255; paintHudPanel passes
// true for the panel.
void drawKeyed(const DPtr<GameImage>& image, const DPtr<DGraphics>& g, int32_t x, int32_t y) {
  image->draw(g, x, y, false, 255);
}

// From the last digit leftwards on the pitch of digit 0; a sign is not drawn.
// The score's decimal digits from the last one leftwards; a sign has no picture. Every frame
// paints it, so no text is made of it.
void paintScore(const DPtr<DGraphics>& g, int32_t panelX, int32_t panelY) {
  // Each digit advances by the width of digit 0. The layout point is the place of the last digit,
  // so 305 draws 5 at x, 0 at x - pitch and 3 at x - 2 * pitch.
  const int32_t pitch = PageStatics::s_digitImages[0]->width;
  int32_t x = panelX + Game::s_hudLayout3[0];
  const int32_t y = panelY + Game::s_hudLayout3[1];
  // Widened to 64 bits so that negating the lowest int32 score does not overflow.
  int64_t rest = Game::s_score;
  if (rest < 0) rest = -rest;
  // A do-while, so a score of 0 still draws one "0".
  do {
    drawKeyed(PageStatics::s_digitImages[static_cast<int32_t>(rest % 10)], g, x, y);
    x -= pitch;
    rest /= 10;
  } while (rest > 0);
}

void paintSpeedGauge(const DPtr<DGraphics>& g, int32_t panelX, int32_t panelY) {
  DPtr<GameImage> gauge = PageStatics::s_speedLed;
  const int32_t x = panelX + Game::s_hudLayout4[0];
  const int32_t y = panelY + Game::s_hudLayout4[1];
  // The gauge image holds four equal segments and the clip shows speedLevel + 1 of them: a
  // 40-pixel gauge at level 1 shows 20 pixels.
  g->setClip(x, y, (gauge->width >> 2) * (Game::s_speedLevel + 1), gauge->height);
  drawKeyed(gauge, g, x, y);
  // The clip goes back to the whole screen, or every later drawing would be cut to the gauge.
  g->setClip(0, 0, ScreenCanvas::s_screenWidth, ScreenCanvas::s_screenHeight);
}

void paintLamp(const DPtr<DGraphics>& g, int32_t slot, const DPtr<GameImage>& lamp,
               const DPtr<DintArray>& position, int32_t panelX, int32_t panelY) {
  // Lamp positions are offsets from the panel's corner, like the other layout points.
  if (lampLit(slot)) drawKeyed(lamp, g, panelX + position[0], panelY + position[1]);
}

// False when the frames were not loaded or fewer than three came from the pack.
bool hasBoxFrames() {
  DPtr<DTypedArray<GameImage>> frames = PageStatics::s_levInfoFrames;
  return frames && frames->length > kBoxBottom;
}

}  // namespace

void loadHudImages() {
  DPtr<tqm::gamelib::ImageManager> pack = Game::s_panelPack;
  Game::s_panelImage = pack->getImage(u"panel");
  PageStatics::s_speedLed = pack->getImage(u"speedLed");
  PageStatics::s_autoLed = pack->getImage(u"autoLed");
  PageStatics::s_timeLed = pack->getImage(u"timeLed");
  // Indexed by digit value by paintScore and paintLevelInfo, so "c0".."c9" must all be there.
  PageStatics::s_digitImages = pack->getImages(u"c");
  PageStatics::s_levInfoFrames = pack->getImages(u"levInfo");
}

void ensureHudImages(bool loaded) {
  if (!loaded) loadHudImages();
}

// After this the painters have no images to draw until loadHudImages runs again.
void releaseHudImages() {
  Game::s_panelImage = nullptr;
  PageStatics::s_speedLed = nullptr;
  PageStatics::s_autoLed = nullptr;
  PageStatics::s_timeLed = nullptr;
  PageStatics::s_digitImages = nullptr;
  PageStatics::s_levInfoFrames = nullptr;
}

// Clamped first: -3 gives {0, 0}, 7 gives {0, 7}, 123 gives {9, 9}.
LevelDigits levelDigits(int32_t levelNumber) {
  const int32_t shown = std::clamp(levelNumber, 0, kLargestLevelNumber);
  return {shown / 10, shown % 10};
}

bool lampLit(int32_t slot) {
  if (!timedBonusRunning(slot)) return false;
  const int32_t left = timedBonusTicks(slot);
  // Steady while at least Game::s_ticks3s remain. Below that it follows bit 1: 7 left hides the
  // lamp and 5 left shows it, so it is two ticks on and two ticks off.
  return left >= Game::s_ticks3s || (left & 2) == 0;
}

void paintHudPanel(DPtr<DGraphics> g) {
  const int32_t panelX = Game::s_panelX;
  const int32_t panelY = Game::s_panelY;
  // Drawn first so the digits, gauge and lamps lie over it.
  Game::s_panelImage->draw(g, panelX, panelY, true, 255);
  paintScore(g, panelX, panelY);
  paintSpeedGauge(g, panelX, panelY);
  paintLamp(g, kTimedAuto, PageStatics::s_autoLed, Game::s_hudLayout1, panelX, panelY);
  paintLamp(g, kTimedClock, PageStatics::s_timeLed, Game::s_hudLayout2, panelX, panelY);
}

void paintLevelInfo(DPtr<DGraphics> g, DPtr<DString> text, int32_t levelNumber) {
  if (!Game::s_readyHint) return;
  const int32_t boxWidth = Game::s_levelInfoLayout2;
  DPtr<DObjectArrayOf<DString>> lines = wrapText(boxWidth, text);
  const int32_t n = lines->length;
  const int32_t fontH = ImageFont::getHeight();
  const int32_t screenW = ScreenCanvas::s_screenWidth;
  const int32_t screenH = ScreenCanvas::s_screenHeight;
  DPtr<DintArray2d> digitPos = Game::s_levelInfoLayout1;
  // Copies, so adding the box origin below leaves the shared layout table as it is.
  int32_t digitX[2] = {digitPos[0][0], digitPos[1][0]};
  int32_t digitY[2] = {digitPos[0][1], digitPos[1][1]};
  // The centre of the last text line. The plain box puts the number one font height under it, and
  // it stays 0 when the text has no lines.
  int32_t lastCentreY = 0;

  if (!hasBoxFrames()) {
    const int32_t w = boxWidth + 8;
    g->setColor(0x000000);
    // Four pixels of margin on each side and 4 above the first line. The height leaves room for
    // the n lines plus the number line.
    g->fillRect((screenW - w) / 2, screenH / 2 - 4, w, (n + 1) * fontH + 8);
    for (int32_t i = 0; i < n; ++i) {
      lastCentreY = screenH / 2 + fontH / 2 + i * fontH;
      ImageFont::drawString(g, lines[i], screenW / 2, lastCentreY, kAnchorCentred);
    }
  } else {
    DPtr<DTypedArray<GameImage>> frames = PageStatics::s_levInfoFrames;
    DPtr<GameImage> top = frames[kBoxTop];
    DPtr<GameImage> row = frames[kBoxRow];
    DPtr<GameImage> bottom = frames[kBoxBottom];
    // Centred across on the top piece's width. Vertically the free space is quartered, so the box
    // sits high: screen 200, box 80 gives y = 30.
    const int32_t x = (screenW - top->width) >> 1;
    int32_t y = (screenH - n * row->height - top->height - bottom->height) >> 2;
    drawKeyed(top, g, x, y);
    y += top->height;
    for (int32_t i = 0; i < n; ++i) {
      drawKeyed(row, g, x, y);
      lastCentreY = y + row->height / 2;
      ImageFont::drawString(g, lines[i], screenW / 2, lastCentreY, kAnchorCentred);
      y += row->height;
    }
    drawKeyed(bottom, g, x, y);
    // The digit positions are offsets from the box's x and from the top of the bottom piece.
    for (int32_t d = 0; d < 2; ++d) {
      digitX[d] += x;
      digitY[d] += y;
    }
  }

  const LevelDigits digits = levelDigits(levelNumber);
  if (!hasBoxFrames()) {
    // Level 7 gives "[07]".
    DPtr<DString> number = (DPtr<DString>(u"[") + digits.first) + digits.second + u"]";
    ImageFont::drawString(g, number, screenW / 2, lastCentreY + fontH, kAnchorCentred);
    return;
  }
  // s_digitImages is indexed by the digit's value.
  drawKeyed(PageStatics::s_digitImages[digits.first], g, digitX[0], digitY[0]);
  drawKeyed(PageStatics::s_digitImages[digits.second], g, digitX[1], digitY[1]);
}

}  // namespace zelvar
