/*
 * Records what the program tells its user in one process-wide Notices, so a host can read it back:
 * message boxes, debug text and whether the run failed. clearNotices resets these between runs.
 * Debug text is echoed to stderr when asked and handed to an installed log under a mutex.
 * TerminateProcess calls a replaceable hook that by default exits at once with the code.
 * messageBoxLines and messageBoxArea lay out a box's text and place the box on screen.
 */
#include "platform/notices.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "../backend/backend.h"
#include "platform/text.h"

namespace platform {

namespace {

struct Notices {
  std::vector<MessageBoxRecord> boxes;
  // A box with the stop icon or a failed run noted. Atomic: whatever ends the process, also
  // from another thread, ends it with the run's code.
  std::atomic<bool> failed{false};
  std::u16string debug;
  std::optional<bool> echo;
  std::mutex logMutex;
  DebugLog log;
  TerminateHook terminate = [](UINT exitCode) { std::_Exit(static_cast<int>(exitCode)); };
};

// Never destroyed: the window's teardown at the program's exit reads the run's exit code.
Notices& notices() {
  static Notices& recorded = *new Notices;
  return recorded;
}

const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

// An explicit setDebugEcho wins. Otherwise the environment variable is read on each call and
// counts as on when it is set, non-empty and not "0".
bool echoAsked() {
  if (notices().echo) return *notices().echo;
  const char* value = std::getenv(kDebugLogVariable);
  return value && *value && std::strcmp(value, "0") != 0;
}

// Text written while the log writes (its own failures) is not logged again.
void writeToLog(std::u16string_view text) {
  // The per-thread flag is checked before locking, so a log that writes debug text returns at once
  // instead of locking the non-recursive mutex a second time.
  thread_local bool writing = false;
  if (writing) return;
  std::lock_guard guard(notices().logMutex);
  if (!notices().log) return;
  struct Writing {
    Writing() { writing = true; }
    ~Writing() { writing = false; }
  } scope;
  notices().log(text);
}

}  // namespace

const std::vector<MessageBoxRecord>& messageBoxes() { return notices().boxes; }

// Wraps greedily by turning the last space before an overlong unit into a newline; an existing
// newline restarts the count. A word longer than columns with no earlier space is left whole.
// Counts are UTF-16 units. Example, columns 5, "ab cd ef": at i=5 the space sits at 5 and 5-0 >=
// 5, so it becomes a newline, giving "ab cd" and "ef".
std::u16string messageBoxLines(std::u16string_view text, size_t columns) {
  std::u16string lines(text);
  size_t lineStart = 0;
  size_t lastSpace = std::u16string::npos;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == u'\n') {
      lineStart = i + 1;
      lastSpace = std::u16string::npos;
      continue;
    }
    if (lines[i] == u' ') lastSpace = i;
    // Unit i would make the line longer than `columns`, unless it is the space that ends it.
    if (i - lineStart >= columns && lastSpace != std::u16string::npos) {
      lines[lastSpace] = u'\n';
      lineStart = lastSpace + 1;
      lastSpace = std::u16string::npos;
    }
  }
  return lines;
}

// Centres the box on the window, then clamps it into the screen; max is applied last, so a box
// wider than the screen starts at the screen's edge. Example: screen x 0 width 240, window
// likewise, box 200 wide gives centred 20, min(20, 40) = 20, max(0, 20) = 20.
DesktopArea messageBoxArea(const DesktopArea& window, int boxWidth, int boxHeight,
                           const DesktopArea& screen) {
  auto place = [](int centred, int size, int screenStart, int screenSize) {
    return std::max(screenStart, std::min(centred, screenStart + screenSize - size));
  };
  return {place(window.x + (window.width - boxWidth) / 2, boxWidth, screen.x, screen.width),
          place(window.y + (window.height - boxHeight) / 2, boxHeight, screen.y, screen.height),
          boxWidth, boxHeight};
}

const std::u16string& debugOutput() { return notices().debug; }

void noteFailedRun() { notices().failed = true; }
int runExitCode() { return notices().failed ? 1 : 0; }

void clearNotices() {
  notices().boxes.clear();
  notices().failed = false;
  notices().debug.clear();
}

void writeDebugText(std::u16string_view text) {
  if (echoAsked()) std::fputs(text::toUtf8(text).c_str(), stderr);
  writeToLog(text);
}

void setDebugEcho(std::optional<bool> on) { notices().echo = on; }

void setDebugLog(DebugLog log) {
  std::lock_guard guard(notices().logMutex);
  notices().log = std::move(log);
}

TerminateHook setTerminateHook(TerminateHook hook) {
  TerminateHook previous = std::move(notices().terminate);
  notices().terminate = std::move(hook);
  return previous;
}

}  // namespace platform

// A null text or caption is recorded as empty, and a stop icon marks the run failed. The answer is
// IDOK whatever buttons the type asks for.
int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  platform::notices().boxes.push_back({text ? text : u"", caption ? caption : u"", type});
  if (type & MB_ICONSTOP) platform::notices().failed = true;
  const platform::MessageBoxRecord& box = platform::notices().boxes.back();
  platform::currentScreenBackend().showMessage(box.text, box.caption, type);
  return IDOK;
}

void OutputDebugStringW(LPCWSTR text) {
  if (!text) return;
  platform::notices().debug += text;
  platform::writeDebugText(text);
}

HANDLE GetCurrentProcess() { return platform::kCurrentProcess; }

// Accepts only the pseudo-handle from GetCurrentProcess. The default hook never returns; a hook
// that does return, or no hook at all, gives TRUE.
BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  if (process != platform::kCurrentProcess) return FALSE;
  if (platform::notices().terminate) platform::notices().terminate(exitCode);
  return TRUE;
}
