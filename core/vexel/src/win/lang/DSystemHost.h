#pragma once
// What the system services learn from the host (the engine and its entry): its state for the
// properties and the engine window's timers. The host fills this in at start-up; until then
// the properties answer as for a host without SMS and with the polling loop, and no timer can
// start.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/window.h"

namespace tqm::lang {

struct DSystemHost {
  // The command line as kept from start-up ("app.commandline").
  std::u16string commandLine;
  // The engine's event-based-loop flag ("system.eventbasedloop").
  bool eventBasedLoop = false;
  // The SMS library was loaded ("wireless.messaging.sms.smssupport").
  bool smsLibraryLoaded = false;
  // The SMS library's SmsGetSMSC when found: fills a 516-byte address record whose text
  // starts 4 bytes in; a negative result is a failure.
  int32_t (*smsGetSmsc)(void* addressRecord) = nullptr;
  // SetTimer and KillTimer on the engine window with the timer's id.
  std::function<bool(int32_t id, uint32_t intervalMs)> startWindowTimer;
  std::function<void(int32_t id)> stopWindowTimer;
  // The engine's window while it exists: the owner of the messaging library's dialogs.
  HWND engineWindow = nullptr;
};

DSystemHost& systemHost();

}  // namespace tqm::lang
