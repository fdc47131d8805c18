#pragma once
// The seven timed bonuses: each a running flag and a tick counter. The clock's flag is
// Game::s_clockBonusOn, which other parts read directly.
#include <cstdint>

namespace zelvar {

enum TimedBonus : int32_t {
  kTimedGlue,
  kTimedAuto,
  kTimedNet,
  kTimedClock,
  kTimedRadio,
  kTimedGun,
  kTimedTeleport,
  kTimedBonusCount
};

bool timedBonusRunning(int32_t slot);
// Ticks left of a running bonus.
int32_t timedBonusTicks(int32_t slot);
// Sets the slot's full time (a restart does not add up) and runs its start effect.
void startTimedBonus(int32_t slot);
// Switches the slot off with no end effect: a bonus that must not outlive its grid.
void endTimedBonus(int32_t slot);
// One tick: the countdowns, the gun cycle and the clock; inside the paddle update.
void countDownTimedBonuses();
// Every slot off with no end effect, the gun cycle at rest (a level load).
void resetTimedBonuses();

}  // namespace zelvar
