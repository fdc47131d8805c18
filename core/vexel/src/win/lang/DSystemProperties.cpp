/*
 * Answers the runtime's property lookups from two fixed tables that pair each key with a function,
 * one table for text and one for integers. A key is found by exact comparison, and each answer is
 * worked out at every lookup from the host record or the platform's settings. Only the
 * touch-screen answer is kept between lookups, until resetTouchScreenAnswer clears it. The app
 * folder comes from the running module's file name.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/module.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "win/lang/DSystem.h"
#include "win/lang/DSystemHost.h"

namespace tqm::lang {

namespace {

// The platform's text answers go through fixed buffers of these sizes.
constexpr int kPlatformTypeUnits = 255;
constexpr int kLocaleUnits = 32;
constexpr DWORD kDriverNameBytes = 512;
constexpr size_t kSmsAddressBytes = 516;
constexpr size_t kSmsAddressTextOffset = 4;

std::u16string platformType() {
  char16_t text[kPlatformTypeUnits] = {};
  // A failure gives an empty string, which platform.string turns into null.
  if (!SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof(text), text, 0)) return u"";
  return text;
}

std::u16string localeText(LCTYPE type) {
  char16_t text[kLocaleUnits] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, kLocaleUnits) <= 0) return u"";
  return text;
}

DPtr<DString> stringOf(std::u16string_view text) {
  return new DString(text.data(), static_cast<int32_t>(text.size()));
}

// Empty platform or locale text becomes a null property rather than an empty string.
DPtr<DString> orNull(std::u16string_view text) { return text.empty() ? nullptr : stringOf(text); }

DPtr<DString> trueOrFalse(bool value) { return value ? u"true" : u"false"; }

DPtr<DString> smsServiceCentre() {
  auto getSmsc = systemHost().smsGetSmsc;
  if (!getSmsc) return nullptr;
  alignas(char16_t) std::array<uint8_t, kSmsAddressBytes> record{};
  if (getSmsc(record.data()) < 0) return nullptr;
  // The text is the 512 bytes after the 4-byte header, which is 256 units, copied out so it can be
  // read as char16_t. It ends at the first zero unit, or takes all 256 units when there is none.
  char16_t text[(kSmsAddressBytes - kSmsAddressTextOffset) / sizeof(char16_t)];
  std::memcpy(text, record.data() + kSmsAddressTextOffset, sizeof(text));
  std::u16string_view view(text, std::size(text));
  return stringOf(view.substr(0, view.find(u'\0')));
}

DPtr<DString> microeditionLocale() {
  std::u16string language = localeText(LOCALE_SISO639LANGNAME);
  std::u16string country = localeText(LOCALE_SISO3166CTRYNAME);
  if (language.empty() || country.empty()) return nullptr;
  // Example: language "en" and country "GB" give "en-GB"; if either is missing, the answer is
  // null.
  return stringOf(language + u"-" + country);
}

// The registry's touch-screen driver; empty when the key or the value is missing.
std::u16string touchDriverName() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\TOUCH", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return u"";
  // One unit beyond the 512 bytes given to the registry stays zero, so the name is terminated even
  // when the value fills all of them.
  char16_t name[kDriverNameBytes / sizeof(char16_t) + 1] = {};
  DWORD size = kDriverNameBytes;
  LONG result = RegQueryValueExW(key, u"DriverName", nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(name), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? name : u"";
}

struct TouchScreenAnswer {
  bool tested = false;
  bool present = false;
};

TouchScreenAnswer& touchScreenAnswer() {
  static TouchScreenAnswer answer;
  return answer;
}

bool hasTouchScreen() {
  TouchScreenAnswer& answer = touchScreenAnswer();
  if (answer.tested) return answer.present;
  // The answer is marked tested before the checks, so a failed check is not retried until the
  // answer is reset.
  answer.tested = true;
  answer.present = false;
  // A PocketPC platform counts as a touch screen without looking at the registry; elsewhere the
  // registry's driver must load.
  if (platformType() == u"PocketPC") {
    answer.present = true;
  } else if (std::u16string driver = touchDriverName(); !driver.empty()) {
    if (HMODULE library = LoadLibraryW(driver.c_str())) {
      // Only whether the driver loads matters, so it is freed at once.
      FreeLibrary(library);
      answer.present = true;
    }
  }
  return answer.present;
}

struct TextProperty {
  std::u16string_view key;
  DPtr<DString> (*answer)();
};

const TextProperty kTextProperties[] = {
    {u"app.commandline", [] { return stringOf(systemHost().commandLine); }},
    {u"file.separator", [] { return DPtr<DString>(u"\\"); }},
    {u"app.fullpath", [] { return DSystem::getAppDirectory(); }},
    {u"archive.name", [] { return DPtr<DString>(u"game.dat"); }},
    {u"archive.password", [] { return DPtr<DString>(u""); }},
    {u"platform.string", [] { return orNull(platformType()); }},
    {u"system.eventbasedloop", [] { return trueOrFalse(systemHost().eventBasedLoop); }},
    {u"wireless.messaging.sms.smsc", smsServiceCentre},
    {u"wireless.messaging.sms.smssupport",
     [] { return trueOrFalse(systemHost().smsLibraryLoaded); }},
    {u"sensor.accelerometer", [] { return DPtr<DString>(u"false"); }},
    {u"system.language",
     [] { return orNull(std::u16string_view(localeText(LOCALE_SISO639LANGNAME)).substr(0, 2)); }},
    {u"microedition.locale", microeditionLocale},
};

struct IntProperty {
  std::u16string_view key;
  int32_t (*answer)();
};

// input.qwerty answers -1, the same as an unknown key, so callers cannot tell the two apart.
const IntProperty kIntProperties[] = {
    {u"platform.type", [] { return 2; }},
    {u"input.touchscreen", [] { return hasTouchScreen() ? 1 : 0; }},
    {u"input.softkeys", [] { return platformType() == u"SmartPhone" ? 1 : 0; }},
    {u"input.qwerty", [] { return -1; }},
    {u"input.mouse", [] { return 0; }},
    {u"sound.stereo", [] { return 1; }},
    {u"sound.bps", [] { return 16; }},
    {u"sound.frequency", [] { return 44100; }},
    {u"sound.sfx_channels", [] { return 32; }},
    {u"sound.music_channels", [] { return 16; }},
    {u"sound.buffer_size", [] { return 300; }},
    {u"platform.browser", [] { return 1; }},
    {u"system.eventbasedloop", [] { return systemHost().eventBasedLoop ? 1 : 0; }},
    {u"wireless.messaging.sms.smssupport", [] { return systemHost().smsLibraryLoaded ? 1 : 0; }},
    {u"sensor.accelerometer", [] { return 0; }},
};

template <class Property, size_t N>
const Property* findProperty(const Property (&table)[N], std::u16string_view key) {
  auto found = std::find_if(std::begin(table), std::end(table),
                            [&](const Property& p) { return p.key == key; });
  return found == std::end(table) ? nullptr : found;
}

int32_t intProperty(std::u16string_view key) {
  const IntProperty* property = findProperty(kIntProperties, key);
  return property ? property->answer() : -1;
}

}  // namespace

DPtr<DString> DSystem::getProperty(DPtr<DString> key) {
  // A null key answers null.
  const TextProperty* property = key ? findProperty(kTextProperties, key->view()) : nullptr;
  return property ? property->answer() : nullptr;
}

int32_t DSystem::getIntProperty(DPtr<DString> key) {
  return key ? intProperty(key->view()) : -1;
}

// A null pointer answers -1, like an unknown key.
int32_t DSystem::getIntProperty(const char16_t* key) { return key ? intProperty(key) : -1; }

DPtr<DString> DSystem::getAppDirectory() {
  std::u16string path(260, u'\0');
  DWORD length;
  // A result equal to the buffer size means the name was cut short. For example, a 300-unit path
  // fills 260 units, the buffer grows to 520, and the second call returns 300.
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
         path.size())
    path.resize(path.size() * 2);
  path.resize(length);
  // Everything before the last "\" is the folder; if there is no "\", the whole name is kept.
  return stringOf(path.substr(0, path.rfind(u'\\')));
}

void DSystem::resetTouchScreenAnswer() { touchScreenAnswer() = {}; }

}  // namespace tqm::lang
