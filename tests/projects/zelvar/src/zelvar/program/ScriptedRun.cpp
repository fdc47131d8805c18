/*
 * Runs the game program in this process under a Script. runProgram points the file-level script
 * and trace pointers at its arguments, calls WinMain and clears them once it returns. createMIDlet
 * hands WinMain a ScriptedGameLib, whose step asks the script first and then steps the game,
 * records the states and a panel hash, and sleeps one step interval. panelArgb widens the captured
 * RGB565 panel to opaque ARGB.
 */
#include "projects/zelvar/src/zelvar/program/ScriptedRun.h"

#include <string>

#include "gamelib/GameLib.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "win/WinMain.h"
#include "win/microedition/midlet/DMIDlet.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/GameState.h"

namespace game_test {

namespace {

using tqm::gamelib::GameLib;

// Set only while runProgram runs; ScriptedGameLib::step dereferences them without a check.
Script* s_script = nullptr;
std::vector<StepRecord>* s_trace = nullptr;
int32_t s_step = 0;

// FNV-1a over the panel's pixels, taken every step. The capture is kept from step to step, so
// that a picture that did not change is neither copied nor hashed again.
uint64_t panelHash() {
  static platform::ScreenImage screen;
  static uint64_t hash = 0;
  if (!platform::captureScreen(screen)) return hash;
  hash = 1469598103934665603ull;
  const uint16_t* pixel = screen.pixels.data();
  for (const uint16_t* end = pixel + screen.pixels.size(); pixel != end; ++pixel)
    hash = (hash ^ *pixel) * 1099511628211ull;
  return hash;
}

// The program's application, stepped under the script.
class ScriptedGameLib : public GameLib {
 public:
  void step() override {
    // A refusal ends the application and skips the game's step, so that step adds no record to the
    // trace.
    if (!s_script->beforeStep(s_step)) {
      GameLib::exitApp();
      return;
    }
    GameLib::step();
    s_trace->push_back({zelvar::Game::s_appState, zelvar::Game::s_returnState,
                        zelvar::Game::s_gameState, panelHash()});
    // Counts only the steps taken, so beforeStep's limit compares against steps already run.
    ++s_step;
    Sleep(GameLib::kStepInterval);
  }
};

}  // namespace

bool Script::beforeStep(int32_t step) {
  if (step >= m_stepLimit) return false;
  // Several finished actions can pass in one call, all recorded at the same step.
  while (m_next < m_actions.size() && m_actions[m_next].done()) {
    m_reached.emplace_back(m_actions[m_next].name, step);
    ++m_next;
  }
  if (m_next == m_actions.size()) return false;
  if (m_actions[m_next].each) m_actions[m_next].each();
  return true;
}

void tap(UINT key) {
  platform::injectKey(key, true);
  platform::injectKey(key, false);
}

void hold(UINT key, bool down) { platform::injectKey(key, down); }

void stylus(int x, int y) {
  platform::injectStylus(platform::StylusAction::Press, x, y);
  platform::injectStylus(platform::StylusAction::Release, x, y);
}

std::vector<StepRecord> runProgram(Script& script) {
  std::vector<StepRecord> trace;
  s_script = &script;
  s_trace = &trace;
  s_step = 0;
  std::u16string line;
  WinMain(nullptr, nullptr, line.data(), 1);
  s_script = nullptr;
  s_trace = nullptr;
  return trace;
}

std::vector<uint32_t> panelArgb(int& width, int& height) {
  platform::ScreenImage screen = platform::captureScreen();
  width = screen.width;
  height = screen.height;
  std::vector<uint32_t> argb;
  argb.reserve(screen.pixels.size());
  for (uint16_t p : screen.pixels) {
    const uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    // Each channel is widened by repeating its top bits, so full scale stays full: r=31 gives
    // 248|7=255, and 0 stays 0.
    argb.push_back(0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2));
  }
  return argb;
}

}  // namespace game_test

namespace tqm::microedition::midlet {

// The program's factory, with the application stepped under the script.
DPtr<DMIDlet> createMIDlet() {
  // The hooks go in before the application object is built.
  zelvar::installGameHooks();
  return new game_test::ScriptedGameLib();
}

}  // namespace tqm::microedition::midlet
