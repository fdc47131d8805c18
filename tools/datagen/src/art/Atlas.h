// Frames drawn one by one and packed into one pack image with its descriptor.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "art/Paint.h"

namespace datagen::art {

struct Frame {
  std::string name;
  Surface image;
};

// The frames of one pack in descriptor order.
class FrameList {
 public:
  // Draws a w x h frame; draw gets a context whose origin is the frame's top-left.
  void draw(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint);
  // A left-right mirror of an earlier frame.
  void mirror(const std::string& name, const std::string& of);
  // Leaves an earlier frame with whole pixels only, as shown over backdrop (see settleOnto).
  void settle(const std::string& name, Rgb backdrop);
  const Frame* find(const std::string& name) const;
  const std::vector<Frame>& frames() const { return frames_; }

 private:
  std::vector<Frame> frames_;
};

// Frame `index` of a strip: "bomb" and 2 give "bomb2". Appended rather than written as
// "literal" + std::to_string, which GCC 12 reports as an overlapping copy at -O3.
std::string frameName(std::string prefix, int index);

struct PackFiles {
  std::string descriptor;  // "name;x;y;w;h" lines joined by LF: no empty line, none at the end
  std::string png;
};

// Tallest frames first packs tightest; drawing order puts the frames drawn first on the top
// shelves, where a reader that stops after the rows it needs finds them soonest.
enum class ShelfOrder { tallestFirst, drawn };

// Shelf packing, one pixel apart; the same frames give the same bytes.
PackFiles packFrames(const FrameList& frames, ShelfOrder order = ShelfOrder::tallestFirst);

}  // namespace datagen::art
