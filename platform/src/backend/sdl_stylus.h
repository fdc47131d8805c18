#pragma once
// The left mouse button as the stylus in the SDL window.
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/input.h"

namespace platform {

// A desktop click may press and release the button within a few milliseconds, inside one step
// of a game that reads the stylus once a step, which then never sees it touch. A stylus touch
// lasts longer: presses and releases reach the window at least kTouchMilliseconds apart, and
// whatever follows waits its turn, so a double click stays two taps.
class StylusPacing {
 public:
  static constexpr uint32_t kTouchMilliseconds = 100;

  // `now` in SDL ticks; screen coordinates.
  void take(StylusAction action, int x, int y, uint32_t now);
  // Passes on what has waited long enough.
  void deliver(uint32_t now);
  // When what waits may pass, in SDL ticks.
  std::optional<uint32_t> nextDue() const;

 private:
  struct Pending {
    StylusAction action;
    int x;
    int y;
  };
  std::deque<Pending> m_waiting;
  std::optional<uint32_t> m_lastChange;
};

}  // namespace platform
