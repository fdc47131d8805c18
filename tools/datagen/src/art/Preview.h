// Preview sheets: every frame of a pack enlarged on a checkerboard with its name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "art/PackRules.h"

namespace datagen::art {

struct PreviewItem {
  std::string name;
  cairo_surface_t* image;  // the pack image (or a single image)
  FrameRect rect;          // the part of it to show
};

void writePreview(const std::filesystem::path& file, const std::string& title, const std::vector<PreviewItem>& items);

// One item per frame of a pack, in name order.
std::vector<PreviewItem> packItems(const FrameMap& frames, cairo_surface_t* image);

}  // namespace datagen::art
