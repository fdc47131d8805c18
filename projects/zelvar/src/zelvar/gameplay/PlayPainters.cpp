/*
 * Draws one frame of play from the Game statics. paintGame checks the state, then calls each
 * layer's painter back to front with that layer's scroll offset. Painters turn cell-unit positions
 * into pixels with pixelsOf plus the field origin. Effects are the exception: their x and y are
 * drawn as stored, plus the offset. Painting also advances animation state (capsule bodies, ball
 * frames, rocket speed and flame), so the paint rate sets how fast these move.
 */
#include "zelvar/gameplay/PlayPainters.h"

#include "gamelib/FixedPoint.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/Cells.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/GridStart.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/ItemBgObject.h"
#include "zelvar/gameplay/ItemBonus.h"
#include "zelvar/gameplay/ItemEffect.h"
#include "zelvar/gameplay/ItemSensor.h"
#include "zelvar/gameplay/Paddle.h"
#include "zelvar/gameplay/PlayImages.h"
#include "zelvar/gameplay/PlayMath.h"
#include "zelvar/gameplay/PlaySeams.h"

namespace zelvar {

namespace {

// The ball frames, their trails and the rocket's flame are drawn this far up and left of the
// ball's position: the plain ball's radius, so that a ball of any size is centred on it.
int32_t ballInset() { return (frameOf(Game::s_ballFrames[0], 0)->width - 1) / 2; }
// A rocket's speed grows by one until it reaches 3, then is multiplied by 8 on each paint.
constexpr int32_t kFirstRocketBoost = 3;
constexpr int32_t kRocketBoostFactor = 8;
// Alpha of trail image i. Index 0 is the most opaque and is drawn last, on top.
constexpr int32_t kTrailAlpha[] = {100, 150, 200};
// The capsule class used for kinds that have no icon.
constexpr int32_t kDefaultCapsuleClass = 1;

// Halves use integer division, so odd sizes sit half a pixel up and left.
void drawCentred(DPtr<DGraphics> g, DPtr<GameImage> image, int32_t x, int32_t y, int32_t alpha) {
  image->draw(g, x - image->width / 2, y - image->height / 2, false, alpha);
}

// The picture of a cell word, and whether it is drawn opaque; null for none.
DPtr<GameImage> cellImage(int32_t word, bool& opaque) {
  DPtr<DintArray> frames = Game::s_kindAnimFrames;
  // Only the low byte selects the kind; the rest of the word carries the object index that
  // cellObjectIndex reads.
  const int32_t lowByte = word & 0xFF;
  opaque = true;
  switch (lowByte) {
    case kCellSolid:
      return Game::s_solidBlockImage;
    case kCellOneHit:
    case kCellTwoHits:
    case kCellThreeHits:
    case kCellFourHits:
      // The four block kinds map to block sets 0..3, and their shared frame comes from the same
      // position in s_kindAnimFrames.
      return frameOf(Game::s_blockFrames[lowByte - kCellOneHit], frames[lowByte - kCellOneHit]);
    case kCellFrozen:
      return frameOf(Game::s_frozenFrames, frames[4]);
    case kCellSensor0:
    case kCellSensor0 + 1:
    case kCellSensor2: {
      opaque = false;
      DPtr<ItemSensor> sensor = Game::s_sensors[cellObjectIndex(word)];
      // Sensors take the frame held by their own ItemSensor, not the shared table, and are drawn
      // with transparency.
      return frameOf(Game::s_sensorFrames[lowByte - kCellSensor0], sensor->frame);
    }
    case kCellBomb:
      return frameOf(Game::s_bombFrames, frames[5]);
    case kCellTeleport: {
      opaque = false;
      DPtr<ItemEffect> portal = Game::s_cellEffects[cellObjectIndex(word)];
      // A portal shows frame 1 once its effect has finished a cycle, and frame 0 before that.
      return frameOf(Game::s_teleportFrames, portal->cycleDone ? 1 : 0);
    }
    case kCellHard:
      return Game::s_hardBlockImage;
    case kCellGrowth:
      return frameOf(Game::s_growthFrames, frames[9]);
    // Empty cells and unknown kinds give null, so paintCells draws nothing there.
    default:
      return nullptr;
  }
}

// Later tests override earlier ones, so the precedence is projectile, ice, fire, mode six, ghost.
// A ghost fire ball uses the fire frames but keeps alpha 170, while ice sets alpha 200 whatever
// else is set.
int32_t ballSetOf(const ItemBall& ball, int32_t& alpha) {
  int32_t set = kBallNormal;
  alpha = 255;
  if (ball.ghost) {
    set = kBallGhost;
    alpha = 170;
  }
  if (ball.modeSix) set = kBallModeSix;
  if (ball.fire) set = kBallFire;
  if (ball.ice) {
    set = kBallIce;
    alpha = 200;
  }
  // A projectile keeps the alpha chosen above; a fire projectile is a mine.
  if (ball.projectile) set = ball.fire ? kBallMine : kBallRocket;
  return set;
}

// A rocket speeds up 0, 1, 2, 3, 24, 192, ... per painted frame up to the top ball speed, and
// shows its flame once there.
void boostRocket(DPtr<DGraphics> g, ItemBall& ball, int32_t yOffset) {
  DPtr<DintArray> speeds = Game::s_ballSpeeds;
  const int32_t top = speeds[speeds->length - 1];
  // While accelerating, the rocket shows frame 0 and no flame. paintBalls advances the frame after
  // drawing, but this call resets it on every paint.
  if (ball.ownMoveDistance < top) {
    ball.frame = 0;
    ball.ownMoveDistance =
        ball.ownMoveDistance < kFirstRocketBoost ? ball.ownMoveDistance + 1
                                                 : ball.ownMoveDistance * kRocketBoostFactor;
    return;
  }
  // Growth by 8 can overshoot, for example to 192, so the speed is clamped to the top of
  // s_ballSpeeds.
  ball.ownMoveDistance = top;
  ball.frame = 1;
  DPtr<FrameSet> flames = Game::s_trailFrames[kTrailFlame];
  int32_t& flame = ball.flameFrame;
  DPtr<GameImage> rocket = frameOf(Game::s_ballFrames[kBallRocket], 0);
  // The modulo keeps a flame index valid even if it is left over from a longer set.
  DPtr<GameImage> image = flames[flame % flames->length];
  image->draw(g,
              pixelsOf(ball.x) + (rocket->width - image->width) / 2 + Game::s_rocketFlameDX +
                  Game::s_fieldX - ballInset(),
              pixelsOf(ball.y) + rocket->height / 2 + Game::s_rocketFlameDY +
                  Game::s_fieldY + yOffset - ballInset(),
              false, 255);
  flame = (flame + 1) % flames->length;
}

void paintTrail(DPtr<DGraphics> g, const ItemBall& ball, int32_t set, int32_t yOffset) {
  // Only fire and ice balls reach here, so the set selects the fire trail or the ice trail.
  DPtr<FrameSet> trail = Game::s_trailFrames[set == kBallFire ? kTrailFire : kTrailIce];
  DPtr<GameImage> picture = frameOf(Game::s_ballFrames[set], 0);
  // Each trail image is centred on the ball frame's centre at one of three past positions, drawn
  // from index 2 down to 0.
  for (int32_t i = 2; i >= 0; --i) {
    DPtr<GameImage> image = trail[i];
    image->draw(g,
                pixelsOf(ball.xHistory[i]) + (picture->width - image->width) / 2 +
                    Game::s_fieldX - ballInset(),
                pixelsOf(ball.yHistory[i]) + (picture->height - image->height) / 2 +
                    Game::s_fieldY + yOffset - ballInset(),
                false, kTrailAlpha[i]);
  }
}

}  // namespace

void paintGame(DPtr<DGraphics> g) {
  if (!Game::s_gridStarted || Game::s_gameState < GS_READY || Game::s_gameState >= GS_LEVEL_START)
    return;
  // The particles, the backmost layer, come with the background that the paint dispatcher
  // draws first in every state, so they are drawn once per frame.
  paintBgObjects(g);
  // Cells and effects move with scroll layer C, the paddle, walls and capsules with A, and the
  // balls with B.
  paintCells(g, Game::s_scrollC.value);
  paintEffects(g, Game::s_scrollC.value);
  paintPaddle(g, Game::s_scrollA.value);
  paintWalls(g);
  paintCapsules(g, Game::s_scrollA.value);
  paintBalls(g, Game::s_scrollB.value);
  paintTouchButtons(g);
  const bool waiting = Game::s_gameState == GS_READY || Game::s_gameState == GS_SCROLL_TO_READY;
  // The level box is drawn only while the ball waits, the ready hint is on and the seam is set.
  if (!waiting || !Game::s_readyHint || !PlaySeams::paintLevelInfo) return;
  // The last grid uses the second task text; the level number shown is 1-based.
  const bool lastGrid = Game::s_gridIndex + 1 == Game::s_gridCount;
  PlaySeams::paintLevelInfo(g, lastGrid ? PlaySeams::s_strTask1 : PlaySeams::s_strTask0,
                            Game::s_levelIndex + 1);
}

void paintCells(DPtr<DGraphics> g, int32_t yOffset) {
  const int32_t unit = Game::s_unitPx;
  // Cells are drawn from the bottom-right to the top-left. Frames larger than a cell therefore
  // overlap their lower and right neighbours.
  for (int32_t r = kGridRows - 1; r >= 0; --r)
    for (int32_t c = kGridColumns - 1; c >= 0; --c) {
      bool opaque = true;
      DPtr<GameImage> image = cellImage(cellAt(c, r), opaque);
      if (image)
        image->draw(g, Game::s_fieldX + unit * c, Game::s_fieldY + unit * r + yOffset, opaque, 255);
    }
}

void paintCapsules(DPtr<DGraphics> g, int32_t yOffset) {
  // Every body is anchored by the size of class 0's first frame, so capsules of all classes share
  // the same centre.
  DPtr<GameImage> first = frameOf(Game::s_capsuleFrames[0], 0);
  DPtr<DObjectArrayOf<ItemBonus>> capsules = Game::s_bonuses;
  DPtr<DintArray> classes = Game::s_bonusClasses;
  for (int32_t i = 0; i < capsules->length; ++i) {
    DPtr<ItemBonus> capsule = capsules[i];
    const int32_t kind = capsule->kind;
    // A negative kind marks a free capsule slot.
    if (kind < 0) continue;
    // Kinds past the icons (the teleport capsule) have no picture of their own.
    const bool hasIcon = kind < classes->length;
    const int32_t x = Game::s_fieldX + pixelsOf(capsule->x);
    const int32_t y = Game::s_fieldY + pixelsOf(capsule->y) + yOffset;
    DPtr<FrameSet> body = Game::s_capsuleFrames[hasIcon ? classes[kind] : kDefaultCapsuleClass];
    int32_t& frame = capsule->frame;
    // The body animation loops: the last frame wraps back to 0.
    frame = frame < body->length - 1 ? frame + 1 : 0;
    frameOf(body, frame)->draw(g, x - first->width / 2, y - first->height / 2, false, 255);
    if (hasIcon) drawCentred(g, Game::s_bonusImages[kind], x, y, 255);
  }
}

void paintEffects(DPtr<DGraphics> g, int32_t yOffset) {
  DPtr<DObjectArrayOf<ItemEffect>> effects = Game::s_effects;
  for (int32_t i = 0; i < effects->length; ++i) {
    DPtr<ItemEffect> effect = effects[i];
    const int32_t f = effect->frame;
    const int32_t x = effect->x;
    // Effect positions are already in screen pixels, so only the scroll offset is added.
    const int32_t y = effect->y + yOffset;
    switch (effect->kind) {
      case kEffectBlast:
        drawCentred(g, frameOf(Game::s_explosionFrames, f), x, y, 255);
        break;
      case kEffectBreak:
        drawCentred(g, frameOf(Game::s_blockBreakFrames, f), x, y, 150);
        break;
      case kEffectFrozenBreak:
        drawCentred(g, frameOf(Game::s_iceBreakFrames, f), x, y, 150);
        break;
      case kEffectGrowth:
        // Growth plays the block break backwards: with 5 frames, f = 0 shows frame 4.
        drawCentred(g, frameOf(Game::s_blockBreakFrames, Game::s_blockBreakFrames->length - f - 1), x,
                    y, 255);
        break;
      case kEffectGlue: {
        // The splash draws nothing once its step passes the splash frames, even while the effect
        // is still running.
        if (f >= Game::s_splashFrames->length) break;
        DPtr<GameImage> image = frameOf(Game::s_splashFrames, f);
        // x is the contact's offset from the paddle's left edge: the splash rides along.
        image->draw(g, Paddle::s_pixelX + x - image->width / 4 - Game::s_ballRadiusPx / 2, y,
                    false, 200);
        break;
      }
      case kEffectTeleportIn:
      case kEffectTeleportOut: {
        DPtr<DintArray> frames = effect->getTrailFrames();
        // Entries of -1 are skipped. The others are flash frames, all centred at one point.
        for (int32_t k = 0; k < frames->length; ++k)
          if (frames[k] != -1)
            drawCentred(g, DPtr<GameImage>(Game::s_teleportFxFrames[frames[k]]), x, y, 255);
        break;
      }
      default:
        break;
    }
  }
}

void paintBalls(DPtr<DGraphics> g, int32_t yOffset) {
  DPtr<DObjectArrayOf<ItemBall>> balls = Game::s_balls;
  for (int32_t i = 0; i < balls->length; ++i) {
    DPtr<ItemBall> ballPtr = balls[i];
    ItemBall& ball = *ballPtr;
    // Inactive slots are skipped, including shot slots that are not in use.
    if (!ball.active) continue;
    int32_t alpha = 255;
    const int32_t set = ballSetOf(ball, alpha);
    int32_t& frame = ball.frame;
    if (set == kBallRocket) boostRocket(g, ball, yOffset);
    // Mines and glued balls draw no trail.
    if (!ball.isMine() && (ball.fire || ball.ice) && !ball.glued) paintTrail(g, ball, set, yOffset);
    // A glued ball sits one diameter above the paddle top, whatever its stored y.
    const int32_t y = ball.glued ? Paddle::s_y - Game::s_ballDiameter : ball.y;
    DPtr<FrameSet> frames = Game::s_ballFrames[set];
    // A mode change may leave the frame past the end of a shorter set.
    if (frame >= frames->length) frame = 0;
    frameOf(frames, frame)->draw(g, Game::s_fieldX + pixelsOf(ball.x) - ballInset(),
                                 Game::s_fieldY + pixelsOf(y) + yOffset - ballInset(), false, alpha);
    // The frame advances once per paint and wraps at the set's length.
    frame = (frame + 1) % frames->length;
  }
}

}  // namespace zelvar
