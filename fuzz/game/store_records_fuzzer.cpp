// Arbitrary bytes as the file of the high-score store "hs" and of a key-assignment store, read as
// the menus read them at start-up. A table read whole must hold a lowest score; keys always come
// back as whole rows. The stores are written back by their closes and removed after each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "support/GraphicsScope.h"
#include "support/TempProgramFolder.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/HighScores.h"

using namespace zelvar;

namespace {

constexpr int32_t kActionsTried = 6;

void readHighScores() {
  if (!readHighScoreStore()) return;
  if (!Game::s_hsScores || Game::s_hsScores->length < 1 || !Game::s_hsNames ||
      Game::s_hsNames->length != Game::s_hsScores->length)
    std::abort();
  for (int32_t i = 0; i < Game::s_hsNames->length; ++i)
    if (!Game::s_hsNames[i]) std::abort();
}

void readKeys() {
  DPtr<CustomControls> controls = new CustomControls((1 << kActionsTried) - 1);
  controls->storeName = u"keys_f";
  controls->keys = new DintArray2d(CustomControls::kActions);
  for (int32_t action = 0; action < kActionsTried; ++action)
    controls->keys[action] = new DintArray(controls->columns);
  DPtr<DintArray2d> keys = controls->loadKeys();
  for (int32_t action = 0; action < kActionsTried; ++action)
    if (!keys[action] || keys[action]->length != controls->columns) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzInput(data, 0);  // for the debug lines it silences
  static GraphicsScope graphics;
  static TempProgramFolder folder;
  const std::string file(reinterpret_cast<const char*>(data), size);
  folder.writeFile("rms/hs", file);
  folder.writeFile("rms/keys_f", file);
  readHighScores();
  readKeys();
  Game::s_hsNames = nullptr;
  Game::s_hsScores = nullptr;
  std::filesystem::remove_all(folder.path() / "rms");
  return 0;
}
