#pragma once
// System information: what the device profile says it is, and the process locale.
#include "platform/wintypes.h"

inline constexpr UINT SPI_GETPLATFORMTYPE = 257;
inline constexpr UINT SPI_GETOEMINFO = 258;

// For the two texts above, `param` is the buffer's size in bytes; FALSE when the text and its
// terminator do not fit, or for an action the stand-in does not answer.
BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID data, UINT winIni);

inline constexpr DWORD VER_PLATFORM_WIN32_CE = 3;

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};

// FALSE unless dwOSVersionInfoSize is the structure's size.
BOOL GetVersionExW(OSVERSIONINFOW* info);

using LCID = DWORD;
using LCTYPE = DWORD;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x800;
inline constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x59;
inline constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x5A;

// Answers from the process locale (LC_ALL, else LC_MESSAGES, else LANG): "de_DE.UTF-8" gives
// "de" and "DE"; the C locale is "en" and "US"; a locale without a country has none.
// Returns the units written with the terminator (the units needed when size is 0), 0 when
// there is no answer or it does not fit.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);
