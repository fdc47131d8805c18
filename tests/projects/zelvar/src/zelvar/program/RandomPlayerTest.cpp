// A random player over the whole program on the headless backend: from a seed it presses and
// releases keys, taps and drags anywhere, loses and regains focus, turns the screen to another
// supported size and sometimes stays idle for minutes, and after every step checks what must
// always hold. A program the player ends starts again over its stored files. A failing seed is
// printed; set RANDOM_PLAYER_SEED (and RANDOM_PLAYER_STEPS) to replay it or to play longer by
// hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/io/DByteArrayInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "common/microedition/rms/RecordImage.h"
#include "gamelib/ScreenCanvas.h"
#include "platform/input.h"
#include "platform/time.h"
#include "projects/zelvar/src/zelvar/program/ChildRun.h"
#include "support/TempProgramFolder.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/ItemBonus.h"

namespace game_test {
namespace {

using tqm::lang::DPtr;
using zelvar::Game;

constexpr int32_t kCiSteps = 1000;
constexpr uint32_t kCiSeeds[] = {1, 2};
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
// The sizes the data set has layouts for. The host keeps its window as it is; the canvas is
// told of the new size as a display turn or a resized window would tell it.
constexpr std::pair<int, int> kSupportedSizes[] = {{176, 220}, {240, 320}, {320, 240}, {480, 640},
                                                   {480, 800}, {640, 480}, {800, 480}};
// Device keys the desktop window can send, mapped or not.
constexpr UINT kFirstKey = 0x08;
constexpr UINT kLastKey = 0x87;

bool isKnownAppState(int32_t state) {
  using namespace zelvar;
  static const int32_t known[] = {
      STATE_BOOT, STATE_LOADING, STATE_HELP, STATE_HIGH_SCORES, STATE_PLAYING, STATE_MAIN_MENU,
      STATE_OPTIONS, STATE_LEVEL_SELECT, STATE_NAME_ENTRY, STATE_LEVEL_RESULT, STATE_ABOUT,
      STATE_CONFIRM_WEB, STATE_CONFIRM_NEW_GAME, STATE_CONFIRM_EXIT, STATE_CONFIRM_SOUND,
      STATE_KEY_CONFIG, STATE_EXITING, STATE_WORLD_SELECT, STATE_CONFIRM_RESTART,
      STATE_UNSUPPORTED_SCREEN};
  return std::find(std::begin(known), std::end(known), state) != std::end(known);
}

// Every record store file of the folder reads as records; the store's own staging files aside.
std::string damagedStore(const std::filesystem::path& folder) {
  const std::filesystem::path stores = folder / "rms";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(stores, error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.ends_with(".tmp")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    DPtr<tqm::lang::DbyteArray> array = new tqm::lang::DbyteArray(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->data);
    try {
      tqm::rms::detail::readRecords(new tqm::io::DByteArrayInputStream(array));
    } catch (const tqm::lang::DExceptionBase&) {
      return name;
    }
  }
  return "";
}

// The first broken rule of the game's state after a step, or "".
class Invariants {
 public:
  explicit Invariants(std::filesystem::path folder) : m_folder(std::move(folder)) {}

  std::string check(int step) {
    const int32_t state = Game::s_appState;
    if (!isKnownAppState(state)) return "unknown application state " + std::to_string(state);
    if (Game::s_balls && Game::s_balls->length != Game::s_ballLimit) return "ball pool resized";
    if (Game::s_bonuses && Game::s_bonuses->length != zelvar::kCapsuleCount)
      return "capsule pool resized";
    const bool playing = state == zelvar::STATE_PLAYING;
    if (playing && m_wasPlaying && Game::s_score < m_score)
      return "score fell from " + std::to_string(m_score) + " to " + std::to_string(Game::s_score);
    m_wasPlaying = playing;
    m_score = Game::s_score;
    if (step % 25 == 0) {
      if (const std::string name = damagedStore(m_folder); !name.empty())
        return "stored file " + name + " does not parse";
    }
    return "";
  }

 private:
  std::filesystem::path m_folder;
  bool m_wasPlaying = false;
  int32_t m_score = 0;
};

// One step's input, drawn from the seed.
class RandomInput {
 public:
  explicit RandomInput(uint32_t seed) : m_random(seed) {}

  void step() {
    const int choice = below(100);
    if (choice < 35) {
      return;  // a step without input
    } else if (choice < 70) {
      const UINT key = kFirstKey + static_cast<UINT>(below(kLastKey - kFirstKey + 1));
      m_down[key] = !m_down[key];
      platform::injectKey(key, m_down[key]);
    } else if (choice < 78) {
      // The keys a player uses most: fire, the soft keys and the arrows, pressed and released.
      static const UINT common[] = {kKeyFire, kKeySoftLeft, kKeySoftRight, kKeyLeft,
                                   kKeyUp,   kKeyRight,   kKeyDown};
      const UINT key = common[below(std::size(common))];
      platform::injectKey(key, true);
      platform::injectKey(key, false);
    } else if (choice < 90) {
      stylus();
    } else if (choice < 93) {
      platform::injectActivation(false);
      platform::injectActivation(true);
    } else if (choice < 94) {
      Sleep(static_cast<DWORD>(60000 * (1 + below(5))));  // minutes of fake time
    } else if (choice < 95) {
      resizeScreen();
    } else {
      Sleep(static_cast<DWORD>(below(2000)));
    }
  }

 private:
  int below(size_t bound) {
    return static_cast<int>(std::uniform_int_distribution<size_t>(0, bound - 1)(m_random));
  }

  void resizeScreen() {
    const auto [width, height] = kSupportedSizes[below(std::size(kSupportedSizes))];
    if (tqm::gamelib::ScreenCanvas::s_canvas)
      tqm::gamelib::ScreenCanvas::s_canvas->sizeChanged(width, height);
  }

  void stylus() {
    using platform::StylusAction;
    const int x = below(kScreenWidth + 20) - 10;
    const int y = below(kScreenHeight + 20) - 10;
    platform::injectStylus(StylusAction::Press, x, y);
    for (int moves = below(4); moves > 0; --moves)
      platform::injectStylus(StylusAction::Move, x + below(81) - 40, y + below(81) - 40);
    platform::injectStylus(StylusAction::Release, x + below(41) - 20, y + below(41) - 20);
  }

  std::mt19937 m_random;
  bool m_down[256] = {};
};

RunResult playRandomly(const TempProgramFolder& folder, uint32_t seed, int32_t steps) {
  const std::filesystem::path path = folder.path();
  return runInChild(DeviceProfile{}, path, steps, [path, seed](Script& script, RunFacts& facts) {
    auto input = std::make_shared<RandomInput>(seed);
    auto invariants = std::make_shared<Invariants>(path);
    auto step = std::make_shared<int>(0);
    script.then({"fault",
                 [invariants, step, &facts] {
                   const std::string fault = invariants->check((*step)++);
                   if (!fault.empty()) facts.add("fault", fault + " at step " + std::to_string(*step));
                   return !fault.empty();
                 },
                 [input] { input->step(); }});
  });
}

uint32_t envNumber(const char* name, uint32_t otherwise) {
  const char* text = std::getenv(name);
  return text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : otherwise;
}

TEST(RandomPlayerTest, NoSeedBreaksTheGame) {
  std::vector<uint32_t> seeds(std::begin(kCiSeeds), std::end(kCiSeeds));
  if (std::getenv("RANDOM_PLAYER_SEED")) seeds = {envNumber("RANDOM_PLAYER_SEED", 0)};
  const auto steps = static_cast<int32_t>(envNumber("RANDOM_PLAYER_STEPS", kCiSteps));
  for (uint32_t seed : seeds) {
    SCOPED_TRACE("replay with RANDOM_PLAYER_SEED=" + std::to_string(seed) +
                 " RANDOM_PLAYER_STEPS=" + std::to_string(steps));
    TempProgramFolder folder;
    std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
    // When the player ends the program (the exit prompt, the device's end key), it starts again
    // in the same folder over what the last run stored, until the steps are spent.
    int32_t left = steps;
    for (uint32_t start = 0; left > 0; ++start) {
      const RunResult run = playRandomly(folder, seed * 1000 + start, left);
      ASSERT_TRUE(run.childExited) << "the program died in start " << start << " after "
                                   << run.trace.size() << " steps";
      ASSERT_EQ(run.fact("fault"), "") << "start " << start;
      ASSERT_FALSE(run.trace.empty()) << "start " << start << " made no step";
      left -= static_cast<int32_t>(run.trace.size());
      if (left > 0)
        std::printf("seed %u: start %u ended cleanly in state %d\n", seed, start,
                    run.trace.back().appState);
    }
  }
}

}  // namespace
}  // namespace game_test
