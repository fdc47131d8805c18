#pragma once
// The in-game panel (score digits, speed gauge, auto-play and clock lamps) and the level box
// shown over the playfield while the ball waits: the task of the grid and the level number.
// Positions come from Game's panel layout, relative to the panel's top-left corner
// (Game::s_panelX, Game::s_panelY).
#include <cstdint>

#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"

namespace zelvar {

using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DGraphics;

// Panel, lamps, gauge, digits "c0".. and level box "levInfo0".. from the panel pack.
void loadHudImages();
// Loads them unless play's images are `loaded` already.
void ensureHudImages(bool loaded);
void releaseHudImages();

// The two digits of a level number: tens and units, 99 from level 100 on.
struct LevelDigits {
  int32_t first;
  int32_t second;
};
LevelDigits levelDigits(int32_t levelNumber);
// A lamp shows while its timed bonus runs, blinking through its last seconds: hidden whenever
// bit 1 of the remaining ticks is set below Game::s_ticks3s.
bool lampLit(int32_t slot);

void paintHudPanel(DPtr<DGraphics> g);
// Nothing unless the ball waits for its launch (Game::s_readyHint). Without the level-box frames a plain black box
// with the number in brackets.
void paintLevelInfo(DPtr<DGraphics> g, DPtr<DString> text, int32_t levelNumber);

}  // namespace zelvar
