#pragma once
// Where the menu painters put pack frames: a frame is drawn as its pack's image shifted by the
// frame's place in it, so a draw is found by the frame's own top-left corner.
#include <cstdint>

#include "gamelib/GameImage.h"
#include "gamelib/ImageManager.h"
#include "support/RecordingGraphics.h"

// Draws of `frame` with its top-left corner at (x, y).
inline int countFrameAt(const RecordingGraphics& graphics, const tqm::gamelib::GameImage& frame,
                        int32_t x, int32_t y) {
  int count = 0;
  for (const DrawCall& call : graphics.calls)
    if ((call.kind == DrawCall::Image || call.kind == DrawCall::Opaque) &&
        call.image == frame.owner->packImage().get() && call.x == x - frame.x &&
        call.y == y - frame.y)
      ++count;
  return count;
}
