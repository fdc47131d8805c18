#pragma once
// Counts the pixels a painted screen shows from its keyed pictures that were blended with the
// key colour when the picture was made: they stand next to a pixel the draw skips and mix the
// key into the colour beside them, a tinted rim around the picture.
#include <cstdint>
#include <vector>

#include "art/KeyTint.h"
#include "projects/zelvar/src/zelvar/menus/LayoutCheck.h"

namespace layout_check {

struct KeyTint {
  int count = 0;
  Box where;  // the drawn pictures that show them
};

// Over every keyed draw of the screen, the part of the picture it let through.
inline KeyTint keyTintedPixels(const std::vector<DrawCall>& calls) {
  KeyTint tint;
  for (const DrawCall& call : calls) {
    if (call.kind != DrawCall::Image) continue;
    const Box drawn = anchoredBox(call, call.width, call.height);
    const Box box = drawn.meet({call.clipX, call.clipY, call.clipWidth, call.clipHeight});
    if (box.empty()) continue;
    auto* image = static_cast<tqm::microedition::lcdui::DImage*>(const_cast<void*>(call.image));
    // Left as 0, transparent, where the draw skips the key.
    tqm::lang::DPtr<tqm::lang::DintArray> argb = new tqm::lang::DintArray(box.w * box.h);
    image->getRGB(argb, 0, box.w, box.x - drawn.x, box.y - drawn.y, box.w, box.h);
    const int count =
        key_tint::tintedPixels({reinterpret_cast<const std::uint32_t*>(argb->data), box.w, box.h}).count;
    if (count == 0) continue;
    tint.count += count;
    tint.where = tint.where.joined(box);
  }
  return tint;
}

}  // namespace layout_check
