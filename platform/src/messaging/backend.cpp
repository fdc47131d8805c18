/*
 * Holds the process-wide messaging backend behind a mutex. It is created on first use as a spool
 * backend over the \sms folder unless one was set beforehand. It also publishes the sms.dll and
 * cemapi.dll entry points as module exports.
 */
#include <mutex>

#include "../files/paths.h"
#include "platform/messaging.h"
#include "../modules/modules.h"

namespace platform {

namespace {

struct InstalledBackend {
  std::mutex lock;
  std::shared_ptr<MessagingBackend> backend;
};

InstalledBackend& installed() {
  static auto* slot = new InstalledBackend();  // never destroyed: used until the process ends
  return *slot;
}

}  // namespace

MessagingBackend& messagingBackend() {
  InstalledBackend& slot = installed();
  std::lock_guard guard(slot.lock);
  // Creation is deferred until first use, so a backend set earlier replaces the default entirely.
  if (!slot.backend) slot.backend = makeSpoolBackend(files::resolvePath(u"\\sms"));
  // The returned reference stays valid only while the slot still holds this backend.
  return *slot.backend;
}

void setMessagingBackend(std::shared_ptr<MessagingBackend> backend) {
  InstalledBackend& slot = installed();
  std::lock_guard guard(slot.lock);
  // The previous backend is destroyed here unless another shared_ptr still owns it.
  slot.backend = std::move(backend);
}

void provideMessagingModules() {
  // Each library's name is registered with its table of entry points.
  for (const modules::Library& library : {modules::smsLibrary(), modules::cemapiLibrary()})
    provideModuleExports(library.name, library.exports);
}

namespace modules {

Library smsLibrary() {
  return {u"sms.dll",
          {entry(u"SmsOpen", &SmsOpen), entry(u"SmsSendMessage", &SmsSendMessage),
           entry(u"SmsClose", &SmsClose), entry(u"SmsGetSMSC", &SmsGetSMSC)}};
}

Library cemapiLibrary() {
  return {u"cemapi.dll",
          {entry(u"MAPIInitialize", &MAPIInitialize), entry(u"MAPIUninitialize", &MAPIUninitialize),
           entry(u"MAPILogonEx", &MAPILogonEx), entry(u"MAPIFreeBuffer", &MAPIFreeBuffer)}};
}

}  // namespace modules

}  // namespace platform
