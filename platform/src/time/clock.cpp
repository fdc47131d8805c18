/*
 * Keeps one replaceable clock for the whole program. Reads go through an atomic pointer, which
 * starts at a system clock counting from its own creation. setClock swaps in another clock, or the
 * system clock again for null, and returns the one it replaced.
 */
#include <chrono>
#include <thread>

#include "platform/time.h"

namespace platform {

namespace {

class SystemClock : public Clock {
 public:
  uint64_t elapsedMicroseconds() override {
    // Measured on the steady clock, so changes to the wall clock do not move it.
    auto elapsed = std::chrono::steady_clock::now() - m_start;
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
  }
  int64_t utcMilliseconds() override {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  }
  void sleep(uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

 private:
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

SystemClock& systemClock() {
  static auto* clock = new SystemClock();  // never destroyed: threads may read it during exit
  return *clock;
}

std::atomic<Clock*>& installedClock() {
  static std::atomic<Clock*> clock{&systemClock()};
  return clock;
}

}  // namespace

Clock& currentClock() { return *installedClock().load(); }

Clock* setClock(Clock* clock) {
  return installedClock().exchange(clock ? clock : &systemClock());
}

}  // namespace platform
