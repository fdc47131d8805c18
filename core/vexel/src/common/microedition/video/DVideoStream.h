#pragma once
// A source of video frames that a graphics context can show. Nothing in the runtime implements
// it; a player that decodes video supplies the frames.
#include <cstdint>

#include "common/lang/DObject.h"

namespace tqm::microedition::lcdui {
class DGraphics;
}

namespace tqm::microedition::video {

class DVideoStream : public lang::DObject {
 public:
  virtual int32_t getFrameWidth() = 0;
  virtual int32_t getFrameHeight() = 0;
  // Draws the current frame into `g` at (x, y), scaled to width x height.
  virtual void drawFrame(lang::DPtr<lcdui::DGraphics> g, int32_t x, int32_t y, int32_t width,
                         int32_t height) = 0;
};

}  // namespace tqm::microedition::video
