#pragma once
// Frame records of the widget toolkit's animations. Each animation has a table of records of
// five ints: a key and four values, read as a rectangle. A table of one entry redirects to the
// table of the animation it names, followed once, never in a chain. The animation also gives
// the rectangle its frames cover around the drawing point and an offset that a drawer adds on
// request.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"

namespace tqm::gamelib {

using lang::DPtr;

// Edges relative to the drawing point; right and bottom lie past the last column and row.
struct AnimationBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct AnimationOffset {
  int32_t x = 0, y = 0;
};

class Animation : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(Animation)

  using Box = AnimationBox;
  using Offset = AnimationOffset;

  explicit Animation(DPtr<lang::DObjectArrayOf<lang::DintArray>> frames, Box bounds = {},
                     Offset offset = {})
      : m_frames(std::move(frames)), m_bounds(bounds), m_offset(offset) {}

  // The four values of the first record of `key` in `animation`; the outputs are written only
  // when it is found.
  bool findFrame(int32_t key, int32_t animation, int32_t& a, int32_t& b, int32_t& c, int32_t& d);

  const Box& bounds() const { return m_bounds; }
  const Offset& offset() const { return m_offset; }

  // Draws `step` at the drawing point (x, y), around which it covers `bounds`; `a` and `b` are
  // the drawer's own values, handed on unread. Gives the step that follows, 0 when the run is over. The records
  // carry no pixels, so this draws nothing and ends the run.
  virtual int32_t drawFrame(const DPtr<microedition::lcdui::DGraphics>& g, int32_t x, int32_t y,
                            int32_t step, int32_t a, int32_t b);

 private:
  DPtr<lang::DObjectArrayOf<lang::DintArray>> m_frames;
  Box m_bounds;
  Offset m_offset;
};

}  // namespace tqm::gamelib
