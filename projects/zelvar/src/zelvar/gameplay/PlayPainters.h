#pragma once
// One frame of play over the background and particles, back to front: background creatures,
// cells, effects, paddle and walls, capsules, balls, touch buttons and, while the ball waits,
// the level box. Cells and
// effects move with the scroll layer C, the paddle, walls and capsules with A, the balls with B.
#include <cstdint>

#include "zelvar/application/Game.h"

namespace zelvar {

// Nothing before a grid has started or outside the scroll, ready and playing states.
void paintGame(DPtr<DGraphics> g);
void paintCells(DPtr<DGraphics> g, int32_t yOffset);
// Advances each capsule's body animation as it draws.
void paintCapsules(DPtr<DGraphics> g, int32_t yOffset);
void paintEffects(DPtr<DGraphics> g, int32_t yOffset);
// Advances each ball's frame, and a rocket's own speed: it grows once per painted frame.
void paintBalls(DPtr<DGraphics> g, int32_t yOffset);

// The net, the paddle with its overlays, end flares, antenna and guns.
void paintPaddle(DPtr<DGraphics> g, int32_t yOffset);
// The top wall on the last grid and the side and outer walls; then the clip is the screen.
void paintWalls(DPtr<DGraphics> g);
// Under the touch layout, each button fades 50 per paint toward 255 pressed, 128 enabled, else 0.
void paintTouchButtons(DPtr<DGraphics> g);

}  // namespace zelvar
