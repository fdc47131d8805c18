#pragma once
// The desktop as tests play it: requests open with the programs of one folder alone, and an
// opener there that waits at its start until the test lets it go on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/shell.h"
#include "support/EnvironmentScope.h"

class DesktopScope {
 public:
  explicit DesktopScope(const std::filesystem::path& folder) : m_path("PATH", folder.c_str()) {
    platform::setShellOpening(true);
  }
  ~DesktopScope() { platform::setShellOpening(false); }
  DesktopScope(const DesktopScope&) = delete;
  DesktopScope& operator=(const DesktopScope&) = delete;

 private:
  EnvironmentScope m_path;
};

// Writes the opener "xdg-open" into `folder` with the shell commands `script`.
inline void writeOpener(const std::filesystem::path& folder, const std::string& script) {
  const std::filesystem::path opener = folder / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\n" << script << "\n";
  chmod(opener.c_str(), 0755);
}

// An opener that, once started, waits until release() and then runs `then` (shell built-ins
// only: the desktop has no other programs). It is let go at the
// end of the scope in any case, so that no opener outlives the test.
class HeldOpener {
 public:
  HeldOpener(const std::filesystem::path& folder, const std::string& then)
      : m_started(folder / "started"), m_gate(folder / "gate") {
    mkfifo(m_gate.c_str(), 0600);
    writeOpener(folder, ": > '" + m_started.string() + "'\nread go < '" + m_gate.string() +
                            "'\n" + then);
  }
  ~HeldOpener() {
    if (std::filesystem::exists(m_started)) release();
  }
  HeldOpener(const HeldOpener&) = delete;
  HeldOpener& operator=(const HeldOpener&) = delete;

  // Waits (60 s at most, for a busy machine) until the opener has started.
  bool awaitStart() const {
    return waitUntil([&] { return std::filesystem::exists(m_started); });
  }
  // Lets the opener go on once it waits (for 60 s at most).
  bool release() {
    int gate = -1;
    waitUntil([&] {
      gate = open(m_gate.c_str(), O_WRONLY | O_NONBLOCK);
      return gate >= 0 || errno != ENXIO;
    });
    if (gate < 0) return false;
    const bool written = write(gate, "go\n", 3) == 3;
    close(gate);
    std::filesystem::remove(m_started);
    return written;
  }

  template <class Done>
  static bool waitUntil(Done done) {
    for (int i = 0; i < 6000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

 private:
  std::filesystem::path m_started;
  std::filesystem::path m_gate;
};
