#pragma once
#include <cstdint>

namespace platform::windows {

// Sleeps at least `milliseconds`, longer while the calling thread's idle hint holds and nothing
// needs the loop; takes the hint. False, at once, when the sleep is to last as asked.
bool sleepWhileIdle(uint32_t milliseconds);

}  // namespace platform::windows
