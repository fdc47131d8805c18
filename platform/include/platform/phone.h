#pragma once
// "phone.dll": placing a call.
#include <string>
#include <vector>

#include "platform/wintypes.h"

inline constexpr DWORD PMCF_DEFAULT = 0x01;

struct PHONEMAKECALLINFO {
  DWORD cbSize;
  DWORD dwFlags;
  LPCWSTR pszDestAddress;
  LPCWSTR pszAppName;
  LPCWSTR pszCalledParty;
  LPCWSTR pszComment;
};

using PhoneMakeCallProc = LONG (*)(PHONEMAKECALLINFO* info);

namespace platform {
// Destinations called so far.
const std::vector<std::u16string>& phoneCalls();
}  // namespace platform
