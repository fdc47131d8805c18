// The frames a pack must hold and the checks every pack passes, run on the archive's own bytes
// (descriptor text and decoded PNG) so that they see what the game will see.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "DataSet.h"
#include "art/Paint.h"

namespace datagen::art {

struct FrameRect {
  int x = 0, y = 0, w = 0, h = 0;
};
using FrameMap = std::map<std::string, FrameRect>;

// A required single frame (sets = false) or frame set name + "0", "1", ... with minCount..maxCount.
struct FrameRule {
  std::string name;
  bool set = false;
  int minCount = 1;
  int maxCount = 1;
  bool opaque = false;  // drawn ignoring alpha: no transparent and no key-colour pixel
};

inline constexpr int kMaxSetFrames = 49;

inline FrameRule single(std::string name, bool opaque = false) { return {std::move(name), false, 1, 1, opaque}; }
inline FrameRule frameSet(std::string name, int minCount, int maxCount = kMaxSetFrames, bool opaque = false) {
  return {std::move(name), true, minCount, maxCount, opaque};
}

// Parses a descriptor as the game reads it; a malformed line is reported and skipped.
FrameMap parseDescriptor(const std::string& entry, const std::string& text, Report& report);

// Whether the frame is not empty and lies wholly inside the image.
bool liesInside(const FrameRect& r, cairo_surface_t* image);

// The number of frames name + "0", "1", ... without a gap.
int setCount(const FrameMap& frames, const std::string& name);

// Rectangles inside the image, every rule's frames present, sets contiguous from 0 and within
// their counts, opaque frames fully opaque without the key colour 0xFF00FF.
void checkPack(const std::string& entry, const FrameMap& frames, cairo_surface_t* image,
               const std::vector<FrameRule>& rules, Report& report);

// Decodes a PNG of the archive; null (and a report) when it does not decode.
Surface decodePng(const std::string& entry, const std::string& png, Report& report);

}  // namespace datagen::art
