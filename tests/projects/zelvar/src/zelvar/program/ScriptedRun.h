#pragma once
// A scripted run of the game program: WinMain with the program's resources and the game's
// application, whose every step is preceded by the script's look at the game and its input,
// and followed by a record of the states and a hash of the frame on the panel.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace game_test {

// Device keys as the desktop window sends them.
inline constexpr UINT kKeySoftLeft = 0x70;
inline constexpr UINT kKeySoftRight = 0x71;
inline constexpr UINT kKeyFire = 0x0D;
inline constexpr UINT kKeyLeft = 0x25;
inline constexpr UINT kKeyUp = 0x26;
inline constexpr UINT kKeyRight = 0x27;
inline constexpr UINT kKeyDown = 0x28;

struct StepRecord {
  int32_t appState;
  int32_t returnState;
  int32_t gameState;
  uint64_t frameHash;
};

// One part of a script: `each` runs before every step until `done` holds (checked first).
struct Action {
  std::string name;
  std::function<bool()> done;
  std::function<void()> each;
};

class Script {
 public:
  explicit Script(int32_t stepLimit) : m_stepLimit(stepLimit) {}

  Script& then(Action action) {
    m_actions.push_back(std::move(action));
    return *this;
  }

  // Before step `step`: finishes what is done, runs the current action; false ends the run
  // (script finished or step limit reached).
  bool beforeStep(int32_t step);

  // Names of the finished actions with the step each finished in.
  const std::vector<std::pair<std::string, int32_t>>& reached() const { return m_reached; }
  bool finished() const { return m_next == m_actions.size(); }

 private:
  std::vector<Action> m_actions;
  size_t m_next = 0;
  int32_t m_stepLimit;
  std::vector<std::pair<std::string, int32_t>> m_reached;
};

// A press and release of a device key, delivered before the next step.
void tap(UINT key);
void hold(UINT key, bool down);
void stylus(int x, int y);

// Runs the program in this process until the application ends: on the fake clock one step per
// loop turn, 42 ms apart; `script` sees each step first. The program folder and the device are
// the caller's.
std::vector<StepRecord> runProgram(Script& script);
// The panel as ARGB, for pictures.
std::vector<uint32_t> panelArgb(int& width, int& height);

}  // namespace game_test
