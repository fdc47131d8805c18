#pragma once
// Everything a run of the host needs in a test, undone afterwards: a device under the headless
// backend and a fake clock, a program folder, the window's resources, the recording
// application and sound device, and the process-wide host state the run leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfenv>
#include <new>
#include <string>

#include "TestApplication.h"
#include "display/ProcessState.h"
#include "platform/backend.h"
#include "platform/notices.h"
#include "platform/resources.h"
#include "support/DebugCapture.h"
#include "support/DisplayDeviceScope.h"
#include "support/TempProgramFolder.h"
#include "win/DeviceKeyTables.h"
#include "win/HostLog.h"
#include "win/WinMain.h"

inline constexpr const char16_t* kWindowTitle = u"Zelvar Ondel";

inline HWND engineWindow() { return FindWindowW(u"GameEngine", kWindowTitle); }

inline bool engineClassRegistered() {
  WNDCLASSW probe{};
  probe.lpfnWndProc = DefWindowProcW;
  probe.lpszClassName = u"GameEngine";
  if (!RegisterClassW(&probe)) return true;
  UnregisterClassW(u"GameEngine", nullptr);
  return false;
}

class HostScope {
 public:
  explicit HostScope(const DeviceProfile& profile = DeviceProfile{})
      : device(profile),
        m_displayLog(::testing::TempDir() + "host_display_" + std::to_string(getpid()) + ".log") {
    platform::setResourceString(101, kWindowTitle);
    platform::setResourceString(102, u"GameEngine");
    platform::clearNotices();
    display::setLogPath(m_displayLog);
    display::resetProcessState();
    tqm::host::clearDeviceKeyTables();
    tqm::host::hostLogLevel() = 0;
    testApplication() = TestApplication{};
  }
  ~HostScope() {
    platform::setHeadlessIdleHandler(nullptr);
    platform::clearResources();
    tqm::microedition::midlet::DMIDlet::s_instance.release();
    tqm::host::clearDeviceKeyTables();
    display::resetProcessState();
    std::remove(m_displayLog.c_str());
    // What the entry sets for the whole process.
    std::fesetround(FE_TONEAREST);
    std::set_new_handler(nullptr);
  }
  HostScope(const HostScope&) = delete;
  HostScope& operator=(const HostScope&) = delete;

  // WinMain with this command line.
  void run(const std::u16string& commandLine = u"") {
    std::u16string line = commandLine;
    WinMain(nullptr, nullptr, line.data(), 1);
  }

  const std::vector<std::string>& log() const { return testApplication().log; }
  // Where the display library logged before the run routed its log.
  const std::string& displayLogPath() const { return m_displayLog; }

  TempProgramFolder folder;
  DisplayDeviceScope device;
  RecordingSoundDevice sound;
  DebugCapture debug;

 private:
  std::string m_displayLog;
};
