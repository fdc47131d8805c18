/*
 * Tops up a play scene on each call so that it stays as loaded as the benchmark intends.
 * keepPlayBusy turns particles, background objects and bubbles on, then fills the grid, revives
 * balls, launches capsules and spawns particles. Each helper adds only what is missing, so calling
 * it before every step keeps the load steady rather than piling it up.
 */
#include "BusyScene.h"

#include <algorithm>

#include "gamelib/FixedPoint.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/Cells.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/ItemBonus.h"
#include "zelvar/gameplay/Particles.h"
#include "zelvar/gameplay/PlayMath.h"

namespace bench_game {

namespace {

using tqm::gamelib::fpFromInt;
using tqm::lang::DPtr;
using zelvar::Game;

constexpr int32_t kBalls = 5;
constexpr int32_t kCapsules = 4;
constexpr int32_t kCapsuleAngle = 90;  // straight down
constexpr int32_t kFirstBlockKind = 2;
constexpr int32_t kBlockKinds = 5;

// Index of the grid filled last. It starts at -1 so the first grid is filled, and a new grid index
// brings one more fill.
int32_t s_filledGrid = -1;

// Every empty cell of the current grid becomes a block, once per grid.
void fillGrid() {
  if (Game::s_gridIndex == s_filledGrid) return;
  s_filledGrid = Game::s_gridIndex;
  for (int32_t r = 0; r < zelvar::kGridRows; ++r)
    for (int32_t c = 0; c < zelvar::kGridColumns; ++c)
      if (int32_t& word = zelvar::cellAt(c, r); word == 0) word = kFirstBlockKind + (r + c) % kBlockKinds;
}

void keepBalls() {
  const zelvar::ItemBall* lead = nullptr;
  const int32_t count = std::min(kBalls, zelvar::ordinaryBallCount());
  for (int32_t i = 0; i < count && !lead; ++i)
    if (Game::s_balls[i]->active) lead = Game::s_balls[i].get();
  if (!lead) return;
  for (int32_t i = 0; i < count; ++i) {
    DPtr<zelvar::ItemBall> ball = Game::s_balls[i];
    // Revived balls start at the first active ball, each turned a further 37 degrees. With a lead
    // angle of 350, ball 1 gets (350 + 74) % 360 = 64.
    if (!ball->active) ball->init(lead->x, lead->y, (lead->angle + 37 * (i + 1)) % 360);
  }
}

void keepCapsules() {
  int32_t falling = 0;
  for (int32_t i = 0; i < Game::s_bonuses->length; ++i)
    falling += DPtr<zelvar::ItemBonus>(Game::s_bonuses[i])->kind >= 0 ? 1 : 0;
  for (int32_t i = 0; i < Game::s_bonuses->length && falling < kCapsules; ++i) {
    DPtr<zelvar::ItemBonus> capsule = Game::s_bonuses[i];
    if (capsule->kind >= 0) continue;
    capsule->init(fpFromInt(1 + 2 * falling), fpFromInt(1), kCapsuleAngle,
                  Game::s_ballSpeeds[Game::s_speedLevel], falling);
    ++falling;
  }
}

void keepParticles() {
  int32_t live = 0;
  for (int32_t i = 0; i < Game::s_particles->length; ++i)
    live += Game::s_particles[i][zelvar::kParticleActive];
  if (live < zelvar::kParticleCount)
    zelvar::spawnParticles(zelvar::kParticleCount - live, Game::s_fieldRight / 2, Game::s_panelY / 2);
}

}  // namespace

void keepPlayBusy() {
  Game::s_particlesOff = false;
  Game::s_bgObjectsOff = false;
  Game::s_bubblesVisible = true;
  fillGrid();
  keepBalls();
  keepCapsules();
  keepParticles();
}

}  // namespace bench_game
