#pragma once
// Counts the pixels a painted screen shows from its keyed pictures that were blended with the
// key colour when the picture was made: they stand next to a pixel the draw skips and mix the
// key into the colour beside them, a tinted rim around the picture.
#include <cstdint>

#include "art/KeyTint.h"
#include "projects/zelvar/src/zelvar/menus/LayoutCheck.h"

namespace layout_check {

struct KeyTint {
  int count = 0;
  Box where;  // the drawn pictures that show them
};

// Over every picture of the screen drawn keyed, the part its draw let through.
inline KeyTint keyTintedPixels(const Reading& screen) {
  KeyTint tint;
  for (const Picture& picture : screen.pictures) {
    if (picture.opaque) continue;
    const Box& box = picture.box;
    // Left as 0, transparent, where the draw skips the key.
    tqm::lang::DPtr<tqm::lang::DintArray> argb = new tqm::lang::DintArray(box.w * box.h);
    picture.image->getRGB(argb, 0, box.w, picture.sourceX, picture.sourceY, box.w, box.h);
    const int count =
        key_tint::tintedPixels({reinterpret_cast<const std::uint32_t*>(argb->data), box.w, box.h}).count;
    if (count == 0) continue;
    tint.count += count;
    tint.where = tint.where.joined(box);
  }
  return tint;
}

}  // namespace layout_check
