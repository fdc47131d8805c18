#include <mutex>

#include "../files/paths.h"
#include "platform/messaging.h"
#include "platform/module.h"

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

FARPROC proc(auto function) { return reinterpret_cast<FARPROC>(function); }

}  // namespace

MessagingBackend& messagingBackend() {
  InstalledBackend& slot = installed();
  std::lock_guard guard(slot.lock);
  if (!slot.backend) slot.backend = makeSpoolBackend(files::resolvePath(u"\\sms"));
  return *slot.backend;
}

void setMessagingBackend(std::shared_ptr<MessagingBackend> backend) {
  InstalledBackend& slot = installed();
  std::lock_guard guard(slot.lock);
  slot.backend = std::move(backend);
}

void provideMessagingModules() {
  provideModuleExports(u"sms.dll", {{u"SmsOpen", proc(&SmsOpen)},
                                    {u"SmsSendMessage", proc(&SmsSendMessage)},
                                    {u"SmsClose", proc(&SmsClose)},
                                    {u"SmsGetSMSC", proc(&SmsGetSMSC)}});
  provideModuleExports(u"cemapi.dll", {{u"MAPIInitialize", proc(&MAPIInitialize)},
                                       {u"MAPIUninitialize", proc(&MAPIUninitialize)},
                                       {u"MAPILogonEx", proc(&MAPILogonEx)},
                                       {u"MAPIFreeBuffer", proc(&MAPIFreeBuffer)}});
}

}  // namespace platform
