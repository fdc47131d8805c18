#pragma once
// The page after a level: its name, the points of the level, the bonuses and the total, and a
// few counts. Building it awards the bonuses to the score.
#include <cstdint>

namespace zelvar {

inline constexpr int32_t kResultPageLines = 16;
// Awarded when no destroyable cell is left, and when the level was won.
inline constexpr int32_t kClearedBonus = 5000;
inline constexpr int32_t kWonBonus = 250;

void buildLevelResultPage();
// One tick of the result state, built on its first tick; true when closed.
bool showLevelResultPage();

}  // namespace zelvar
