#pragma once
// The optional platform libraries the host binds for the whole run: the shell helper (full
// screen, input-method mode) and the SMS library (the service centre's address). Entry points
// are null when their library is missing; callers test them.
#include "platform/aygshell.h"
#include "platform/module.h"

namespace tqm::host {

struct HostLibraries {
  HMODULE shell = nullptr;
  SHFullScreenProc shFullScreen = nullptr;
  SHSetImeModeProc shSetImeMode = nullptr;
  HMODULE sms = nullptr;
};

const HostLibraries& hostLibraries();
// Also tells the system properties whether SMS is there.
void bindHostLibraries();
void unbindHostLibraries();

}  // namespace tqm::host
