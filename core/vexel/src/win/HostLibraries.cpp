/*
 * Binds the optional shell and SMS libraries into one static record. bindHostLibraries loads both
 * libraries, looks up their entries and publishes the SMS service-centre call to the system host.
 * unbindHostLibraries clears those entries before freeing each library. A missing library or entry
 * leaves its pointer null, which callers test.
 */
#include "win/HostLibraries.h"

#include "platform/sms.h"
#include "win/lang/DSystemHost.h"

namespace tqm::host {

namespace {

using SmsGetSmscProc = HRESULT (*)(SMS_ADDRESS* address);

HostLibraries& libraries() {
  static HostLibraries bound;
  return bound;
}

SmsGetSmscProc& smsGetSmsc() {
  static SmsGetSmscProc entry = nullptr;
  return entry;
}

int32_t serviceCentre(void* addressRecord) {
  // Published only when the entry was found, and casts the untyped record to the SMS address type.
  return smsGetSmsc()(static_cast<SMS_ADDRESS*>(addressRecord));
}

template <class Procedure>
Procedure entryOf(HMODULE library, const char16_t* name) {
  // A null library gives a null entry, so a missing library needs no separate check.
  return library ? reinterpret_cast<Procedure>(GetProcAddressW(library, name)) : nullptr;
}

}  // namespace

const HostLibraries& hostLibraries() { return libraries(); }

void bindHostLibraries() {
  HostLibraries& bound = libraries();
  bound.shell = LoadLibraryW(u"aygshell.dll");
  bound.shFullScreen = entryOf<SHFullScreenProc>(bound.shell, u"SHFullScreen");
  bound.shSetImeMode = entryOf<SHSetImeModeProc>(bound.shell, u"SHSetImeMode");
  bound.sms = LoadLibraryW(u"sms.dll");
  smsGetSmsc() = entryOf<SmsGetSmscProc>(bound.sms, u"SmsGetSMSC");
  // Library presence and the entry are reported separately, because the library can load without
  // the export.
  lang::systemHost().smsLibraryLoaded = bound.sms != nullptr;
  lang::systemHost().smsGetSmsc = smsGetSmsc() ? serviceCentre : nullptr;
}

void unbindHostLibraries() {
  HostLibraries& bound = libraries();
  // Entries are cleared before FreeLibrary so that no pointer into unloaded code stays in the
  // record.
  bound.shFullScreen = nullptr;
  bound.shSetImeMode = nullptr;
  FreeLibrary(bound.shell);
  bound.shell = nullptr;
  smsGetSmsc() = nullptr;
  lang::systemHost().smsGetSmsc = nullptr;
  lang::systemHost().smsLibraryLoaded = false;
  FreeLibrary(bound.sms);
  bound.sms = nullptr;
}

}  // namespace tqm::host
