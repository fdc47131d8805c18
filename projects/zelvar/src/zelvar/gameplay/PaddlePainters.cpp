// The painters of the paddle, the walls and the touch buttons.
#include <algorithm>

#include "gamelib/ScreenCanvas.h"
#include "razterizer/microedition/lcdui/DPaletteRaz.h"
#include "zelvar/gameplay/Paddle.h"
#include "zelvar/gameplay/PlayImages.h"
#include "zelvar/gameplay/PlayMath.h"
#include "zelvar/gameplay/PlayPainters.h"
#include "zelvar/gameplay/PlaySeams.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/gameplay/TouchButton.h"

namespace zelvar {

namespace {

using tqm::gamelib::kTopLeft;
using tqm::gamelib::ScreenCanvas;
using I = PlayImages;

constexpr int32_t kHitBodyFrame = 2;
constexpr int32_t kAntennaAlpha = 180;
constexpr int32_t kFadeStep = 50;
constexpr int32_t kEnabledAlpha = 128;

// Through its last three seconds a bonus shows on every other pair of steps.
bool blinkShows(int32_t slot) {
  // Example once fewer than three seconds remain: ticks 4 and 5 show, 6 and 7 hide, and 8 shows
  // again.
  const int32_t ticks = timedBonusTicks(slot);
  return ticks >= Game::s_ticks3s || (ticks & 2) == 0;
}

// Through its last two seconds, and not under the clock, the net blinks every fourth step.
bool netShows() {
  if (!timedBonusRunning(kTimedNet)) return false;
  const int32_t ticks = timedBonusTicks(kTimedNet);
  // Example: with 8 ticks left, under two seconds and no clock bonus, the net is hidden for that
  // one step.
  return ticks % 4 != 0 || ticks > Game::s_ticks2s || Game::s_clockBonusOn;
}

void paintNet(DPtr<DGraphics> g, int32_t y) {
  // The net image is fetched as optional; without it, the top wall strip is drawn at the net's
  // height instead.
  if (DPtr<GameImage> net = I::s_netImage) {
    net->draw(g, 0, y, false, 255);
    return;
  }
  DPtr<DObjectArrayOf<DImage>> walls = I::s_wallStrips;
  if (walls && walls[kTopWall]) g->drawImage(walls[kTopWall], 0, y, kTopLeft, 0);
}

// Mounts at both ends, each barrel kicked down by the sway on its own side.
void paintGuns(DPtr<DGraphics> g, int32_t top) {
  // A positive sway lowers the right barrel and a negative one the left, by the sway in pixels.
  // Each barrel is centred on its mount, and both mounts stand on top of the paddle at its two
  // ends.
  const int32_t sway = pixelsOf(Game::s_gunSway);
  DPtr<GameImage> rightMount = frameOf(Game::s_gunRightFrames, 0);
  DPtr<GameImage> leftMount = frameOf(Game::s_gunLeftFrames, 0);
  DPtr<GameImage> rightBarrel = frameOf(Game::s_gunFrames, 0);
  DPtr<GameImage> leftBarrel = frameOf(Game::s_gunFrames2, 0);
  const int32_t right = Paddle::s_pixelX + Paddle::s_pixelWidth - rightMount->width;
  const int32_t left = Paddle::s_pixelX;
  rightMount->draw(g, right, top - rightMount->height, false, 255);
  rightBarrel->draw(g, right + (rightMount->width - rightBarrel->width) / 2,
                    top - rightMount->height - rightBarrel->height + std::max(sway, 0), false, 255);
  leftMount->draw(g, left, top - leftMount->height, false, 255);
  leftBarrel->draw(g, left + (leftMount->width - leftBarrel->width) / 2,
                   top - leftMount->height - leftBarrel->height + std::max(-sway, 0), false, 255);
}

}  // namespace

void paintPaddle(DPtr<DGraphics> g, int32_t yOffset) {
  const int32_t py = pixelsOf(Paddle::s_y) + Game::s_fieldY + yOffset - 1;
  // The hit frame is the bounce frame that stepPaddleFrames shows, so the whole paddle drops one
  // pixel during a bounce.
  const int32_t b = Paddle::s_bodyFrame == kHitBodyFrame ? 1 : 0;
  const int32_t step = Paddle::s_sizeStep;
  // The net is painted first, so the paddle covers it.
  if (netShows()) paintNet(g, pixelsOf(Game::s_netY) + Game::s_fieldY + yOffset - 1);
  DPtr<GameImage> paddle = frameOf(Game::s_paddleFrames, step);
  const int32_t x = Paddle::s_pixelX;
  paddle->draw(g, x, py + b, false, 255);
  if (Paddle::s_bodyFrame >= 0) {
    // The body hangs centred below the paddle image. Each size's ice set is fetched with at least
    // three frames, which covers the bounce frame.
    DPtr<GameImage> body = frameOf(Game::s_icePaddleFrames[step], Paddle::s_bodyFrame);
    body->draw(g, x + (paddle->width - body->width) / 2, py + b + paddle->height, false, 255);
  }
  DPtr<FrameSet> leftEnd = Game::s_paddleLeftEdgeFrames;
  DPtr<FrameSet> rightEnd = Game::s_paddleRightEdgeFrames;
  // Moving right plays the left-end frames at the paddle's left edge, its trailing end, and moving
  // left plays the right-end frames at the right edge. Both take frame 0's height, so every frame
  // of a set starts from the same top.
  if (Paddle::s_rightFrame >= 0) {
    DPtr<GameImage> flare = frameOf(leftEnd, Paddle::s_rightFrame);
    flare->draw(g, x - 1, py + 1 + b + paddle->height - frameOf(leftEnd, 0)->height / 2 - 3, false,
                255);
  }
  if (Paddle::s_leftFrame >= 0) {
    DPtr<GameImage> flare = frameOf(rightEnd, Paddle::s_leftFrame);
    flare->draw(g, x + Paddle::s_pixelWidth - flare->width + 1,
                py + 1 + b + paddle->height - frameOf(rightEnd, 0)->height / 2 - 3, false, 255);
  }
  if (timedBonusRunning(kTimedRadio) && blinkShows(kTimedRadio)) {
    // The antenna is centred on the paddle and drawn partly transparent, on the animation frame
    // shared across play.
    DPtr<GameImage> antenna = frameOf(Game::s_gluePaddleFrames[step], Game::s_sharedAnimFrame);
    antenna->draw(g, x + (paddle->width - antenna->width) / 2,
                  py + b + (paddle->height - antenna->height) / 2, false, kAntennaAlpha);
  }
  if (timedBonusRunning(kTimedGun) && blinkShows(kTimedGun)) paintGuns(g, py + b);
}

void paintWalls(DPtr<DGraphics> g) {
  const int32_t screenWidth = ScreenCanvas::s_screenWidth;
  if (DPtr<DObjectArrayOf<DImage>> walls = I::s_wallStrips) {
    // The top wall strip is drawn only on the last grid, and only once that grid has started.
    if (Game::s_gridIndex == Game::s_gridCount - 1 && Game::s_gridStarted && walls[kTopWall])
      g->drawImage(walls[kTopWall], 0, 0, kTopLeft, 0);
    DPtr<DImage> side = walls[kSideWall];
    if (side) {
      g->drawImage(side, Game::s_wallLeftX, 0, kTopLeft, 0);
      g->drawImage(side, Game::s_fieldRight, 0, kTopLeft, 0);
    }
    // The layout drops the outer wall where the screen has no room for it.
    if (DPtr<DImage> outer = walls[kOuterWall]) {
      const int32_t width = outer->getWidth();
      // Outer strips tile leftward from the left wall until one reaches past x = 0. On the right
      // they tile from the far edge of the right side strip until they pass the screen width.
      for (int32_t x = Game::s_wallLeftX - width; x > -width; x -= width)
        g->drawImage(outer, x, 0, kTopLeft, 0);
      const int32_t sideWidth = side ? side->getWidth() : 0;
      for (int32_t x = Game::s_fieldRight + sideWidth; x < screenWidth + width; x += width)
        g->drawImage(outer, x, 0, kTopLeft, 0);
    }
  }
  // Leaves the clip covering the whole screen for whatever paints after the walls.
  g->setClip(0, 0, screenWidth, ScreenCanvas::s_screenHeight);
}

void paintTouchButtons(DPtr<DGraphics> g) {
  if (!touchLayout()) return;
  DPtr<DObjectArrayOf<TouchButton>> buttons = Game::s_touchButtons;
  for (int32_t i = 0; i < buttons->length; ++i) {
    DPtr<TouchButton> button = buttons[i];
    // Alpha moves toward its target by 50 per paint. An enabled button fades in as 50, 100, 128,
    // and a pressed one carries on up to 255.
    const int32_t target = button->pressed ? 255 : button->enabled ? kEnabledAlpha : 0;
    if (button->alpha < target)
      button->alpha = std::min(button->alpha + kFadeStep, target);
    else
      button->alpha = std::max(button->alpha - kFadeStep, target);
    // A button whose image failed to load still fades but is never drawn.
    if (button->alpha > 0 && button->image)
      g->drawImageAlpha(button->image, button->x, button->y, button->alpha, kTopLeft, 0);
  }
}

}  // namespace zelvar
