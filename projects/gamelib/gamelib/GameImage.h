#pragma once
// One frame of an image pack: a rectangle of the pack's image. It keeps its pack alive.
#include <cstdint>

#include "common/lang/DObject.h"
#include "gamelib/ImageManager.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"

namespace tqm::gamelib {

using lang::DPtr;
using microedition::lcdui::DGraphics;

// How the library anchors the images it draws.
inline constexpr int32_t kTopLeft =
    microedition::lcdui::Anchor::TOP | microedition::lcdui::Anchor::LEFT;

class GameImage : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(GameImage)

  GameImage(DPtr<ImageManager> owner, int32_t x, int32_t y, int32_t width, int32_t height);
  ~GameImage() override;

  // Draws the frame with its top-left corner at (x, y). An opaque draw copies the whole frame
  // rectangle, even outside the caller's clip; any other draw stays inside the caller's clip,
  // honours the colour key and blends with `alpha` (0..255, 255 a plain draw). The caller's
  // clip is back in place afterwards. A frame not wholly inside its pack image draws nothing.
  void draw(DPtr<DGraphics> g, int32_t x, int32_t y, bool opaque, int32_t alpha);

  // Whether the whole frame, not empty, is inside `image`.
  bool liesInside(DImage& image) const;

  const DPtr<ImageManager> owner;
  // The frame's place in the pack image.
  const int32_t x;
  const int32_t y;
  // Painters lay out by these.
  const int32_t width;
  const int32_t height;
};

}  // namespace tqm::gamelib
