#pragma once
// A device for the display-driver library to run on: the stand-in plays the profile, the
// library forgets every process-wide record, and its log goes to a file of this test process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "display/ProcessState.h"
#include "support/DisplayDeviceScope.h"
#include "support/TestWindow.h"

// Moves `step` microseconds on every reading: a world where everything takes time.
class SteppingClock : public platform::Clock {
 public:
  explicit SteppingClock(uint64_t step) : m_step(step) {}
  uint64_t elapsedMicroseconds() override { return m_now += m_step; }
  int64_t utcMilliseconds() override { return static_cast<int64_t>(m_now / 1000); }
  void sleep(uint32_t milliseconds) override { m_now += milliseconds * uint64_t{1000}; }

 private:
  uint64_t m_step;
  uint64_t m_now = 0;
};

// Installs a SteppingClock for the lifetime of the object.
class ClockOverride {
 public:
  explicit ClockOverride(uint64_t step) : m_clock(step), m_previous(platform::setClock(&m_clock)) {}
  ~ClockOverride() { platform::setClock(m_previous); }
  ClockOverride(const ClockOverride&) = delete;
  ClockOverride& operator=(const ClockOverride&) = delete;

 private:
  SteppingClock m_clock;
  platform::Clock* m_previous;
};

class LibraryScope {
 public:
  explicit LibraryScope(const DeviceProfile& profile)
      : device(profile),
        m_logPath(::testing::TempDir() + "display_" + std::to_string(getpid()) + ".log") {
    display::setLogPath(m_logPath);
    display::resetProcessState();
  }
  ~LibraryScope() {
    display::resetProcessState();
    std::remove(m_logPath.c_str());
  }
  LibraryScope(const LibraryScope&) = delete;
  LibraryScope& operator=(const LibraryScope&) = delete;

  std::string log() const {
    std::ifstream file(m_logPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // The id of the driver that initialised last, from the log; 0 when none did.
  int chosenDriver() const {
    std::string text = log();
    size_t done = text.rfind("Driver initialized!");
    if (done == std::string::npos) return 0;
    size_t made = text.rfind("CreateDriver( ", done);
    return std::stoi(text.substr(made + 14, 8), nullptr, 16);
  }

  DisplayDeviceScope device;

 private:
  std::string m_logPath;
};
