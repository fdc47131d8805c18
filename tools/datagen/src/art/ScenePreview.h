// A mock play screen composed from the built packs, to judge how the art works together.
#pragma once

#include <filesystem>

#include "art/Family.h"
#include "art/PackRules.h"

namespace datagen::art {

struct BuiltPack {
  FrameMap frames;
  Surface image;
};

void writeScenePreview(const std::filesystem::path& file, const Family& family, const BuiltPack& game,
                       const BuiltPack& back, const BuiltPack& panel, const std::string& theme);

// A mock menu screen: background, borders, header, buttons built from their pieces, soft keys.
void writeMenuPreview(const std::filesystem::path& file, const Family& family, const BuiltPack& menu,
                      const BuiltPack& game, const BuiltPack& back);

}  // namespace datagen::art
