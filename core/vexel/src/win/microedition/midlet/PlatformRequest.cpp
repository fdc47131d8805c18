#include <string_view>

#include "platform/module.h"
#include "platform/phone.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "win/microedition/midlet/DMIDlet.h"

namespace tqm::microedition::midlet {

namespace {

// Asks the shell to open `file`. With `opener` it also asks for the started process's handle and
// stores that handle whatever the outcome.
bool shellOpen(const char16_t* file, DWORD mask, HANDLE* opener = nullptr) {
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = mask | (opener ? SEE_MASK_NOCLOSEPROCESS : 0);
  info.lpFile = file;
  info.nShow = SW_SHOWNORMAL;
  const bool opened = ShellExecuteEx(&info) != FALSE;
  if (opener) *opener = info.hProcess;
  return opened;
}

// Bound on the first call that finds them and kept for the rest of the run.
struct PhoneLibrary {
  HMODULE module = nullptr;
  PhoneMakeCallProc makeCall = nullptr;
};

// A failed load leaves the module null, so the next call tries to load the library again; an entry
// point, once found, is kept.
PhoneMakeCallProc phoneMakeCall() {
  static PhoneLibrary phone;
  if (!phone.module) phone.module = LoadLibraryW(u"phone.dll");
  if (phone.module && !phone.makeCall)
    phone.makeCall =
        reinterpret_cast<PhoneMakeCallProc>(GetProcAddressW(phone.module, u"PhoneMakeCall"));
  return phone.makeCall;
}

bool placeCall(const char16_t* number) {
  PhoneMakeCallProc makeCall = phoneMakeCall();
  if (!makeCall) return false;
  PHONEMAKECALLINFO info{};
  info.cbSize = sizeof info;
  info.dwFlags = PMCF_DEFAULT;
  info.pszDestAddress = number;
  // Only a zero result from PhoneMakeCall counts as a placed call.
  return makeCall(&info) == 0;
}

}  // namespace

bool DMIDlet::platformRequest(DPtr<DString> url, HANDLE* opener) {
  if (opener) *opener = nullptr;
  if (!url) return false;
  const std::u16string_view text = url->view();
  // Returns the text after a matching prefix, as a pointer into the same string. Prefixes are
  // case-sensitive: "tel:555" gives "555", while "TEL:555" gives null.
  auto after = [&](std::u16string_view prefix) -> const char16_t* {
    return text.starts_with(prefix) ? url->text() + prefix.size() : nullptr;
  };
  if (after(u"http:") || after(u"https:") || after(u"mailto:"))
    return shellOpen(url->text(), 0, opener);
  if (const char16_t* number = after(u"tel:")) return placeCall(number);
  static constexpr std::u16string_view kStoreLink = u"sapps://";
  if (text.starts_with(kStoreLink)) return text.size() > kStoreLink.size();
  if (const char16_t* location = after(u"gmm://")) {
    if (shellOpen(location, SEE_MASK_FLAG_NO_UI)) return true;
    const DWORD error = GetLastError();
    // A failed open still counts as taken unless the shell reported a missing file or no
    // associated handler.
    return error != static_cast<DWORD>(ERROR_FILE_NOT_FOUND) && error != ERROR_NO_ASSOCIATION;
  }
  return false;
}

}  // namespace tqm::microedition::midlet
