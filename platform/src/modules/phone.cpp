/*
 * Plays phone.dll's PhoneMakeCall by recording each destination address instead of calling.
 * phoneCalls exposes the recorded list, and resetPhone empties it.
 */
#include "modules.h"
#include "platform/phone.h"

namespace platform {

namespace {

std::vector<std::u16string>& calls() {
  static std::vector<std::u16string> placed;
  return placed;
}

}  // namespace

const std::vector<std::u16string>& phoneCalls() { return calls(); }

namespace modules {

namespace {

constexpr LONG kInvalidParameter = 87;

LONG makeCall(PHONEMAKECALLINFO* info) {
  // A null info or a null address returns 87 and records nothing.
  if (!info || !info->pszDestAddress) return kInvalidParameter;
  calls().push_back(info->pszDestAddress);
  return 0;
}

}  // namespace

Library phoneLibrary() { return {u"phone.dll", {entry(u"PhoneMakeCall", &makeCall)}}; }

void resetPhone() { calls().clear(); }

}  // namespace modules

}  // namespace platform
