/*
 * Runs one tick of the playing state. tickPlaying turns a pointer release into an up action and
 * steps every ball, carrying the grid-exit flag through stepBall. It then moves particles,
 * background creatures, the paddle, gun shots, sensors, effects and capsules, and handles pause.
 * Last, it decides whether the view leaves the grid upward, falls back down, or whether the level
 * ends or is lost. leaveGrid and fallBack clear the scene, set s_targetGrid and start a scroll. A
 * speed-up bonus is applied on a timer counted in ticks.
 */
#include "zelvar/gameplay/PlayingStep.h"

#include <cstdint>

#include "gamelib/FixedPoint.h"
#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/BallStep.h"
#include "zelvar/gameplay/BonusKind.h"
#include "zelvar/gameplay/CaughtBonus.h"
#include "zelvar/gameplay/Cells.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/GridStart.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/ItemBgObject.h"
#include "zelvar/gameplay/ItemBonus.h"
#include "zelvar/gameplay/ItemEffect.h"
#include "zelvar/gameplay/ItemSensor.h"
#include "zelvar/gameplay/Paddle.h"
#include "zelvar/gameplay/Particles.h"
#include "zelvar/gameplay/PlayControl.h"
#include "zelvar/gameplay/PlayMath.h"
#include "zelvar/gameplay/PlaySeams.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/gameplay/TouchButton.h"

namespace zelvar {

namespace {

using tqm::gamelib::ScreenCanvas;

constexpr int32_t kGunMuzzle = 0x3200;
// The right gun's shot starts kGunMuzzle in from the paddle's right end.
constexpr int32_t kShotAngle = 270;
constexpr int32_t kShotParticles = 5;
constexpr int32_t kSoundShot = 8;
constexpr int32_t kSoundLost = 12;
// How long the cleared grid stays on screen before the view scrolls up.
constexpr int32_t kExitWaitMs = 700;

using tqm::gamelib::now;

// On the last grid the way out opens once no block of kinds 2..6 is left.
bool lastGridCleared() {
  if (Game::s_gridIndex != Game::s_gridCount - 1) return false;
  for (int32_t r = 0; r < kGridRows; ++r)
    for (int32_t c = 0; c < kGridColumns; ++c) {
      const int32_t kind = cellAt(c, r) & kKindMask;
      // Kinds kCellOneHit through kCellFrozen block the exit; any other kind does not.
      if (kind >= kCellOneHit && kind <= kCellFrozen) return false;
    }
  return true;
}

void fireGun() {
  const int32_t cycle = Game::s_gunCycle;
  // Shots fire only while the gun bonus runs, and only when the gun cycle is at +2 (left end) or
  // -2 (right end).
  if (!timedBonusRunning(kTimedGun) || (cycle != 2 && cycle != -2)) return;
  DPtr<DObjectArrayOf<ItemBall>> balls = Game::s_balls;
  // Shots use the ball slots past the ordinary balls. The first free one is taken, so at most one
  // shot fires per tick, and none fires when every slot is busy.
  for (int32_t i = ordinaryBallCount(); i < balls->length; ++i) {
    DPtr<ItemBall> shot = balls[i];
    if (shot->active) continue;
    const int32_t end = cycle < 0 ? Paddle::s_width : 0;
    const int32_t top = Paddle::s_y - Game::s_fixedOne;
    shot->init(Paddle::s_x + (cycle < 0 ? Paddle::s_width - kGunMuzzle : 0), top, kShotAngle);
    shot->projectile = true;
    // The sway is set true for the right-end shot.
    setGunSway(cycle < 1);
    Game::playSound(kSoundShot, panAt(shot->x));
    spawnParticles(kShotParticles, pixelsOf(Paddle::s_x + end) + Game::s_fieldX,
                   pixelsOf(top) + Game::s_fieldY);
    return;
  }
}

void stepEffects() {
  DPtr<DObjectArrayOf<ItemEffect>> effects = Game::s_effects;
  for (int32_t i = 0; i < effects->length; ++i) {
    DPtr<ItemEffect> effect = effects[i];
    // When nextFrame reports true, the effect is freed. A finished growth effect also turns its
    // cell into a one-hit block.
    if (effect->kind < 0 || !effect->nextFrame()) continue;
    if (effect->kind == kEffectGrowth) cellAt(effect->column, effect->row) = kCellOneHit;
    effect->kind = -1;
  }
  DPtr<DObjectArrayOf<ItemEffect>> portals = Game::s_cellEffects;
  // Portal effects advance every tick and are never freed.
  for (int32_t i = 0; i < portals->length; ++i) DPtr<ItemEffect>(portals[i])->nextFrame();
}

void stepCapsules() {
  DPtr<DObjectArrayOf<ItemBonus>> capsules = Game::s_bonuses;
  for (int32_t i = 0; i < capsules->length; ++i) {
    DPtr<ItemBonus> capsule = capsules[i];
    if (capsule->kind < 0) continue;
    // A caught capsule applies its bonus and frees its slot. A capsule whose fall() reports true
    // is freed without a bonus.
    if (isCaught(*capsule)) {
      applyCaughtBonus(capsule->kind);
      capsule->kind = -1;
    } else if (capsule->fall()) {
      capsule->kind = -1;
    }
  }
}

// Particles, bubbles and background creatures do not follow the view to another grid.
void clearScene() {
  if (!Game::s_particlesOff) clearParticles();
  if (DPtr<DObjectArrayOf<GameBGBuble>> bubbles = Game::s_bubbles)
    for (int32_t i = 0; i < bubbles->length; ++i)
      if (DPtr<GameBGBuble> bubble = bubbles[i]) bubble->m_image = -1;
  if (DPtr<DObjectArrayOf<ItemBgObject>> objects = Game::s_bgObjects; objects && !Game::s_bgObjectsOff)
    for (int32_t i = 0; i < objects->length; ++i) DPtr<ItemBgObject>(objects[i])->active = false;
}

void leaveGrid() {
  // The first call only records the time. Later calls wait until more than 700 ms have passed,
  // then reset the stamp to 0 so the next exit starts fresh.
  if (Game::s_gridExitTime == 0) {
    Game::s_gridExitTime = static_cast<int32_t>(now());
    return;
  }
  if (static_cast<int32_t>(now()) - Game::s_gridExitTime <= kExitWaitMs) return;
  Game::s_gridExitTime = 0;
  clearScene();
  Game::clearInput();
  Game::s_targetGrid = Game::s_gridIndex + 1;
  scrollUpAndOut();
  Game::s_gameState = GS_SCROLL;
  // Leaving the last grid ends the level instead: the state set just above is replaced by
  // GS_LEVEL_DONE, and the grid targets go back to 0.
  if (Game::s_targetGrid != Game::s_gridCount) return;
  Game::clearInput();
  Game::s_soundManager->stop(kPlaySoundType, false);
  Game::s_targetGrid = 0;
  Game::s_previousGrid = 0;
  Game::s_gameState = GS_LEVEL_DONE;
}

void fallBack() {
  clearScene();
  Game::s_targetGrid = Game::s_gridIndex - 1;
  scrollDownAndOut();
  Game::s_gameState = GS_SCROLL;
  // Falling below grid 0 loses the game. The loss time is recorded in s_lostTime.
  if (Game::s_targetGrid >= 0) return;
  Game::clearInput();
  Game::s_targetGrid = 0;
  Game::s_previousGrid = 0;
  Game::s_soundManager->stop(kPlaySoundType, false);
  Game::playSound(kSoundLost, 0);
  Game::s_lostTime = now();
  Game::s_gameState = GS_LOST;
}

}  // namespace

void tickPlaying() {
  auto& flags = ScreenCanvas::s_actionFlags;
  if (flags.pointerReleased) {
    // The release becomes an up action for this tick.
    flags.pointerReleased = false;
    flags.up = true;
  }
  // The panel's pause button is checked only when the touch layout is off.
  if (!touchLayout()) checkPanelPauseButton();
  bool exitFlag = lastGridCleared();
  int32_t liveBalls = 0;
  DPtr<DObjectArrayOf<ItemBall>> balls = Game::s_balls;
  for (int32_t i = 0; i < balls->length; ++i) {
    // The exit flag starts from lastGridCleared and may be changed by each ball's step. Only the
    // ordinary slots still active after their step count as live.
    exitFlag = stepBall(i, exitFlag);
    if (i < ordinaryBallCount() && DPtr<ItemBall>(balls[i])->active) ++liveBalls;
  }
  updateParticles();
  updateBgObjects();
  updatePaddle();
  fireGun();
  const int32_t selected = controlPaddle();
  steerByRadio(selected);
  DPtr<DObjectArrayOf<ItemSensor>> sensors = Game::s_sensors;
  for (int32_t i = 0; i < sensors->length; ++i)
    DPtr<ItemSensor>(sensors[i])->step(Game::s_clockBonusOn);
  stepEffects();
  stepCapsules();
  // The soft keys, back, or the touch pause button all pause play.
  if (flags.leftSoft || flags.rightSoft || flags.back || selected == kTouchPause) pauseToMenu();
  runDebugEntry();
  if (exitFlag) leaveGrid();
  // With no ordinary ball left, the view falls back a grid.
  if (liveBalls == 0) fallBack();
  if (--Game::s_autoSpeedTimer < 0) {
    // The timer counts ticks. A 50 ms process tick restarts it at 30000 / 50 = 600.
    Game::s_autoSpeedTimer = kAutoSpeedMs / Game::s_processTick;
    applyCaughtBonus(kBonusSpeedUp);
  }
}

}  // namespace zelvar
