#pragma once
// One frame of an image pack: a rectangle of the pack's image. It keeps its pack and the pixels
// it draws from alive.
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

  // A frame that draws from its pack's image; without a pack, a frame that only has a size.
  GameImage(DPtr<ImageManager> owner, int32_t x, int32_t y, int32_t width, int32_t height);
  // A frame that draws from `rows`, rows of the pack's image from row `rowsTop` on, full width;
  // none for a frame with no pixels.
  GameImage(DPtr<ImageManager> owner, int32_t x, int32_t y, int32_t width, int32_t height,
            DPtr<DImage> rows, int32_t rowsTop);
  ~GameImage() override;

  // Draws the frame with its top-left corner at (x, y). An opaque draw copies the whole frame
  // rectangle, even outside the caller's clip; any other draw stays inside the caller's clip,
  // honours the colour key and blends with `alpha` (0..255, 255 a plain draw). The caller's
  // clip is back in place afterwards. A frame not wholly inside its pack image draws nothing.
  void draw(DPtr<DGraphics> g, int32_t x, int32_t y, bool opaque, int32_t alpha);

  // Whether the whole frame, not empty, is inside what it draws from, and so inside its pack.
  bool hasPixels() const;

  const DPtr<ImageManager> owner;
  // The frame's place in the pack image.
  const int32_t x;
  const int32_t y;
  // Painters lay out by these.
  const int32_t width;
  const int32_t height;

 private:
  DPtr<DImage> m_rows;
  int32_t m_rowsTop;
};

// Whether the rectangle, not empty, lies wholly inside an image of that size.
bool liesInside(int32_t x, int32_t y, int32_t width, int32_t height, int32_t imageWidth,
                int32_t imageHeight);

}  // namespace tqm::gamelib
