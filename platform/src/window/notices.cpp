#include "platform/notices.h"

#include <cstdio>
#include <cstdlib>

#include "platform/text.h"

namespace platform {

namespace {

struct Notices {
  std::vector<MessageBoxRecord> boxes;
  std::u16string debug;
  bool echo = true;
  TerminateHook terminate = [](UINT exitCode) { std::_Exit(static_cast<int>(exitCode)); };
};

Notices& notices() {
  static Notices recorded;
  return recorded;
}

const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

}  // namespace

const std::vector<MessageBoxRecord>& messageBoxes() { return notices().boxes; }
const std::u16string& debugOutput() { return notices().debug; }

void clearNotices() {
  notices().boxes.clear();
  notices().debug.clear();
}

void setDebugEcho(bool on) { notices().echo = on; }

TerminateHook setTerminateHook(TerminateHook hook) {
  TerminateHook previous = std::move(notices().terminate);
  notices().terminate = std::move(hook);
  return previous;
}

}  // namespace platform

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  platform::notices().boxes.push_back({text ? text : u"", caption ? caption : u"", type});
  return IDOK;
}

void OutputDebugStringW(LPCWSTR text) {
  if (!text) return;
  platform::notices().debug += text;
  if (platform::notices().echo) std::fputs(platform::text::toUtf8(text).c_str(), stderr);
}

HANDLE GetCurrentProcess() { return platform::kCurrentProcess; }

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  if (process != platform::kCurrentProcess) return FALSE;
  if (platform::notices().terminate) platform::notices().terminate(exitCode);
  return TRUE;
}
