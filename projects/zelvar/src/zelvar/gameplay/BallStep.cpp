/*
 * Advances one ball through a frame in sub-steps. Each sub-step gathers the walls and top, the
 * paddle, loss line and net, and the three cell probes into one Hits record, then either retires
 * the ball or bounces and moves it. Projectiles skip the paddle, loss and net checks and are never
 * bounced, and a mine is removed by its first blast. The flag is set when a ball rises far above
 * an open top, and stepBall returns it to the caller.
 */
#include "zelvar/gameplay/BallStep.h"

#include "gamelib/FixedPoint.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/Cells.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/ItemEffect.h"
#include "zelvar/gameplay/Paddle.h"
#include "zelvar/gameplay/Particles.h"
#include "zelvar/gameplay/PlayMath.h"
#include "zelvar/gameplay/TimedBonuses.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpCosDeg;
using tqm::gamelib::fpMul;
using tqm::gamelib::fpSinDeg;
using tqm::gamelib::fpToInt;
using tqm::gamelib::ScreenCanvas;

// How far above y = 0, after subtracting the radius, a ball on a grid other than the last must go
// before it raises the flag.
constexpr int32_t kExitDepth = 2 << 16;
// Vertical band below s_ballLimitY in which a ball over the paddle's span still counts as touching
// it.
constexpr int32_t kPaddleWindow = 0xEEEE;
// A descending ball whose bottom lies in this band below s_netY bounces off the net while that
// bonus runs.
constexpr int32_t kNetThickness = 1 << 16;
// Degrees of turn applied for each edge zone that covers the contact point.
constexpr int32_t kZoneTurn = 20;
constexpr int32_t kSoundWall = 1;
constexpr int32_t kSoundGlue = 5;

struct Hits {
  bool vertical = false;
  bool side = false;
  bool sounded = false;
  bool remove = false;
};

void spark(int32_t pixelX, const ItemBall& ball) {
  spawnParticles(Game::s_hitParticles, pixelX + Game::s_fieldX,
                 pixelsOf(ball.y) + Game::s_fieldY);
}

void sound(int32_t index, const ItemBall& ball, Hits& hits) {
  Game::playSound(index, panAt(ball.x));
  hits.sounded = true;
}

// Walls, the top and a fire projectile's strike on row 0 (steps 2-5).
void wallsAndTop(int32_t index, ItemBall& ball, Hits& hits, bool& flag) {
  const int32_t r = Game::s_ballRadius;
  // A side hit needs the ball to be heading toward that wall, so a ball already turned away is not
  // bounced back.
  const bool right = ball.x + 2 * r >= kFieldWidth && (ball.angle < 90 || ball.angle > 270);
  const bool left = ball.angle > 90 && ball.angle < 270 && ball.x - r < 0;
  hits.side = right || left;
  if (hits.side && !ball.ghost)
    spark(pixelsOf(ball.x) + (right ? Game::s_ballRadiusPx : 0), ball);
  bool top = false;
  // Only the last grid has a closed top; on every other grid the top is open.
  if (Game::s_gridIndex == Game::s_gridCount - 1) {
    if (ball.y - r < 0) {
      ball.y = r;
      top = true;
      spark(pixelsOf(ball.x) + Game::s_ballRadiusPx / 2, ball);
      // A projectile has left the field: nothing would ever free it there.
      hits.remove = ball.projectile;
    }
  } else if (ball.projectile) {
    // On an open top, a projectile is dropped once it lies wholly above y = 0.
    hits.remove = ball.y + r < 0;
  } else if (ball.y - r < -kExitDepth) {
    // The ball keeps moving here; only the caller's flag records that it has left.
    flag = true;
  }
  hits.vertical = top;
  // A mine touching the top or a side blasts the row-0 cell under its x, and a successful hit
  // spends it.
  if (ball.isMine() && (top || hits.side) && hitCell(fpToInt(ball.x), 0, index))
    hits.remove = true;
  if (top || hits.side) sound(kSoundWall, ball, hits);
}

void paddleHit(ItemBall& ball, Hits& hits) {
  const int32_t px = Paddle::s_x;
  const int32_t width = Paddle::s_width;
  // The ball is snapped to the contact line so that the bounce starts from there.
  ball.y = Game::s_ballLimitY;
  Paddle::s_bounceTicks = Game::s_paddleBounceTicks;
  dipPaddle();
  const bool glue = timedBonusRunning(kTimedGlue);
  sound(glue ? kSoundGlue : kSoundWall, ball, hits);
  DPtr<DintArray> zones = Game::s_paddleEdgeZones;
  // The zones can stack. For example, with two zones covering the left contact, angle 100 becomes
  // 120 and then 140; a third zone adds nothing, because 140 is not under 130.
  for (int32_t i = 0; i < zones->length; ++i) {
    const int32_t d = zones[i];
    if (ball.angle < 130 && ball.x <= px + d) ball.angle += kZoneTurn;
    if (ball.angle > 50 && ball.x >= px + width - d) ball.angle -= kZoneTurn;
  }
  hits.vertical = true;
  // A ball that is already glued is left alone. While auto runs, the ball does not switch to glue
  // mode, but the splash still shows.
  if (!glue || ball.glued) return;
  if (!timedBonusRunning(kTimedAuto)) ball.applyMode(kModeGlue);
  // The splash follows the paddle: x is the contact's offset from the paddle's left edge.
  spawnEffect(kEffectGlue, pixelsOf(ball.x - px), Game::s_fieldY + pixelsOf(ball.y));
}

// The paddle, loss and the net (steps 6-9), for balls that are not projectiles.
void paddleLossAndNet(ItemBall& ball, Hits& hits) {
  const int32_t r = Game::s_ballRadius;
  const int32_t limit = Game::s_ballLimitY;
  // Only a descending ball, within kPaddleWindow below the limit and between the paddle's edges,
  // hits the paddle.
  if (ball.angle < 180 && ball.y >= limit && ball.y <= limit + kPaddleWindow &&
      ball.x >= Paddle::s_x && ball.x <= Paddle::s_x + Paddle::s_width)
    paddleHit(ball, hits);
  // A ball that reaches the loss line is removed even if the net also reflects it, because removal
  // wins in stepBall.
  if (ball.y + r >= Game::s_netY + Game::s_lossDepth) hits.remove = true;
  const int32_t bottom = ball.y + 2 * r;
  if (timedBonusRunning(kTimedNet) && ball.angle < 180 && bottom >= Game::s_netY &&
      bottom < Game::s_netY + kNetThickness)
    hits.vertical = true;
  // A sub-step plays at most one sound, so a paddle hit that already sounded is not followed by a
  // wall sound.
  if ((hits.vertical || hits.side) && !hits.sounded) sound(kSoundWall, ball, hits);
}

// The three probes of the angle's quarter; each reads the position as it is then, since a
// teleport moves the ball. A mine is spent by its first blast. A cell that two probes land in
// is struck once, so one touch costs a block one hit; a later probe gets the first answer while
// the cell stands, and finds nothing where the strike cleared it.
void probeCells(int32_t index, ItemBall& ball, Hits& hits) {
  const int32_t r = Game::s_ballRadius;
  const int32_t d = Game::s_ballProbeOffset;
  // These signs pick the quarter the probes look into: the leading vertical edge, the leading side
  // and the diagonal between them.
  const int32_t down = ball.angle < 180 ? 1 : -1;
  const int32_t right = ball.angle < 90 || ball.angle >= 270 ? 1 : -1;
  struct Struck {
    int32_t col, row;
    bool hit;
  };
  Struck struck[3];
  int32_t struckCount = 0;
  auto strike = [&](int32_t dx, int32_t dy) {
    // Once a mine has blasted, the remaining probes do nothing.
    if (hits.remove && ball.isMine()) return false;
    const int32_t col = fpToInt(ball.x + dx);
    const int32_t row = fpToInt(ball.y + dy);
    for (int32_t i = 0; i < struckCount; ++i)
      if (struck[i].col == col && struck[i].row == row)
        return struck[i].hit && (cellAt(col, row) & kKindMask) != kCellEmpty;
    const bool hit = hitCell(col, row, index);
    struck[struckCount++] = {col, row, hit};
    if (hit && ball.isMine()) hits.remove = true;
    return hit;
  };
  const bool vertical = strike(0, down * r);
  const bool side = strike(right * r, 0);
  const bool diagonal = strike(right * d, down * d);
  hits.vertical |= vertical;
  hits.side |= side;
  // A corner touch with no straight contact reverses both axes.
  if (diagonal && !vertical && !side) hits.vertical = hits.side = true;
}

void bounceAndMove(ItemBall& ball, const Hits& hits, int32_t subStep) {
  const int32_t shift = Game::s_subStepShift;
  const int32_t speed = Game::s_ballSpeeds[Game::s_speedLevel];
  if (!ball.projectile && (hits.vertical || hits.side)) {
    if (hits.vertical) ball.bounceY();
    if (hits.side) ball.bounceX();
    // Adds a jitter of nextInt() % 3 degrees after the reflection, and wrapDegrees wraps the
    // result.
    ball.angle = wrapDegrees(ball.angle + Game::s_playRandom->nextInt() % 3);
  }
  // move runs once per frame with the full distance shifted like the sub-step speed: mines use the
  // second-to-last entry of s_ballSpeeds, and projectiles use their own distance.
  if (subStep == 0) {
    DPtr<DintArray> speeds = Game::s_ballSpeeds;
    if (ball.isMine())
      ball.move(speeds[speeds->length - 2] >> shift);
    else if (ball.projectile)
      ball.move(ball.ownMoveDistance >> shift);
    else
      ball.move(speed >> shift);
  }
  if (ball.glued) return;
  // Each sub-step advances speed >> s_subStepShift along the angle. For example, with shift 2 and
  // s_subSteps 4, one frame covers the whole speed.
  ball.x += fpMul(fpCosDeg(ball.angle), speed >> shift);
  ball.y += fpMul(fpSinDeg(ball.angle), speed >> shift);
}

}  // namespace

bool stepBall(int32_t index, bool flag) {
  DPtr<ItemBall> ballPtr = Game::s_balls[index];
  ItemBall& ball = *ballPtr;
  const auto& actions = ScreenCanvas::s_actionFlags;
  for (int32_t subStep = 0; subStep < Game::s_subSteps; ++subStep) {
    if (!ball.active) continue;
    // Fire, up or a pointer release frees a glued ball before the checks run.
    if (actions.fire || actions.up || actions.pointerReleased) ball.glued = false;
    Hits hits;
    wallsAndTop(index, ball, hits, flag);
    if (!ball.projectile) paddleLossAndNet(ball, hits);
    probeCells(index, ball, hits);
    // Removal takes precedence over any bounce found in the same sub-step, and the ball stays
    // inactive for the rest of the frame.
    if (hits.remove) {
      ball.active = false;
      continue;
    }
    bounceAndMove(ball, hits, subStep);
  }
  return flag;
}

}  // namespace zelvar
