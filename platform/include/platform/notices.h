#pragma once
// What a program tells the user or the debugger, and how it ends itself. Message boxes and
// debug lines are recorded; ending the process goes through a replaceable hook so that tests
// survive it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr int IDOK = 1;

// Shown by the backend that has a screen, which waits for the user to close it; answers IDOK.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
void OutputDebugStringW(LPCWSTR text);
HANDLE GetCurrentProcess();
BOOL TerminateProcess(HANDLE process, UINT exitCode);

namespace platform {

struct MessageBoxRecord {
  std::u16string text;
  std::u16string caption;
  UINT type;
};

const std::vector<MessageBoxRecord>& messageBoxes();

// The device's message box wraps its text to the screen; a desktop box shows each line whole,
// however wide. Lines longer than `columns` break at their last space within it (a longer word
// stays whole); line ends in the text stay.
inline constexpr size_t kMessageBoxColumns = 56;
std::u16string messageBoxLines(std::u16string_view text, size_t columns = kMessageBoxColumns);
// A desktop box stands centred over the program's window, moved no further than it must to show
// whole on the screen; one larger than the screen keeps its top-left corner on it.
struct DesktopArea {
  int x, y, width, height;
  bool operator==(const DesktopArea&) const = default;
};
DesktopArea messageBoxArea(const DesktopArea& window, int boxWidth, int boxHeight,
                           const DesktopArea& screen);
// A run that ends on a failure shown only on the program's own screen (no message box): its
// exit code tells a failure all the same.
void noteFailedRun();
// The program's exit code for the run so far: 1 once a box with the stop icon told of a failure
// or a failed run was noted, else 0; a warning the user answered leaves the run a success. Any
// thread may ask.
int runExitCode();
// Debug output since the last clear (which also forgets the boxes and a failed run).
const std::u16string& debugOutput();
void clearNotices();

// Names the variable that asks for debug output on standard error: any value but "" and "0".
inline constexpr const char* kDebugLogVariable = "VEXEL_DEBUGLOG";
// Debug output goes to a debugger on the device, which a desktop user does not have: it reaches
// standard error only when asked, and the host's log when one is kept. Not recorded.
void writeDebugText(std::u16string_view text);
// Overrides the environment's answer for standard error; none: the environment's again.
void setDebugEcho(std::optional<bool> on);
// The host's log of debug output; an empty one ends it.
using DebugLog = std::function<void(std::u16string_view text)>;
void setDebugLog(DebugLog log);

// Called by TerminateProcess of the current process; the default ends the process at once.
using TerminateHook = std::function<void(UINT exitCode)>;
TerminateHook setTerminateHook(TerminateHook hook);

}  // namespace platform
