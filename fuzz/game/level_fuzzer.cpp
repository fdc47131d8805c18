// Arbitrary bytes as the built-in level pack, read through the level loader for the first
// levels of both sets. A loaded level must hold whole grids of in-range cells and capsules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "gamelib/ImageManager.h"
#include "MountedEntries.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/Cells.h"
#include "zelvar/gameplay/LevelLoader.h"
#include "zelvar/gameplay/TouchButton.h"

using namespace zelvar;

namespace {

constexpr int32_t kLevelsTried = 4;

DPtr<DintArray> counts(int32_t length, int32_t value) {
  DPtr<DintArray> array = new DintArray(length);
  for (int32_t i = 0; i < length; ++i) array[i] = value;
  return array;
}

// What loadLevel reads besides the pack: the play random, the paddle's widths and touch
// buttons, the cell animation tables and the background pack.
void setUpPlay() {
  initGameStatics();
  Game::s_playRandom = new DRandom(2);
  Game::s_paddleWidths = counts(3, 0x30000);
  Game::s_touchButtons = newTouchButtons();
  Game::s_animFrameCounts = counts(10, 1);
  Game::s_animFrameTicks = counts(10, 2);
  Game::s_backPack = new tqm::gamelib::ImageManager(u"/img/back.pack");
}

void checkGrids() {
  const int32_t count = Game::s_gridCount;
  if (count < 1 || count > 255 || Game::s_grids->length != count) std::abort();
  for (int32_t g = 0; g < count; ++g)
    for (int32_t r = 0; r < kGridRows; ++r)
      for (int32_t c = 0; c < kGridColumns; ++c) {
        const int32_t word = Game::s_grids[g][r][c];
        if (word < 0 || (word >> 8) > 0xF) std::abort();
      }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzInput(data, 0);  // for the debug lines it silences
  static const std::string picture = plainPng(4, 8, 0xFF102030);
  MountedEntries archive({{"img/back.pack.txt", "water0;0;0;4;8\nbubble0;0;0;2;2\n"},
                          {"img/back.pack.png", picture},
                          {"dat/levels.zl2", std::string(reinterpret_cast<const char*>(data), size)}});
  setUpPlay();
  for (int32_t level = 0; level < kLevelsTried; ++level)
    for (int32_t variant : {0, 1})
      if (loadLevel(level, variant) == LevelLoad::kLoaded) checkGrids();
  releaseGameStatics();
  return 0;
}
