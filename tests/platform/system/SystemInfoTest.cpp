/*
 * Tests the system information calls. SystemParametersInfoW and GetVersionExW answer from the
 * DeviceScope profile, and GetLocaleInfoW answers from the locale variables that LocaleEnvironment
 * sets for the process. Buffer sizes for system parameters are given in bytes, while locale text
 * is counted in characters including the terminator.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/system.h"
#include "support/DeviceScope.h"
#include "support/LocaleEnvironment.h"

namespace {

TEST(SystemInfo, PlatformTypeAndOemTextFromTheDevice) {
  DeviceProfile device;
  device.platformType = u"SmartPhone";
  device.oemName = u"Maker X1";
  DeviceScope scope(device);

  char16_t text[255];
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof(text), text, 0));
  EXPECT_EQ(std::u16string(text), u"SmartPhone");
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof(text), text, 0));
  EXPECT_EQ(std::u16string(text), u"Maker X1");
  // The size is in bytes, so room for 8 characters cannot hold "Maker X1" and its terminator.
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO, 8 * sizeof(char16_t), text, 0));  // 9 needed
  EXPECT_FALSE(SystemParametersInfoW(0x30, sizeof(text), text, 0));
}

TEST(SystemInfo, VersionFromTheDevice) {
  DeviceProfile device;
  device.osMajor = 4;
  device.osMinor = 21;
  device.osBuild = 1088;
  DeviceScope scope(device);

  OSVERSIONINFOW info{};
  EXPECT_FALSE(GetVersionExW(&info));  // the size field must be filled in
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 4u);
  EXPECT_EQ(info.dwMinorVersion, 21u);
  EXPECT_EQ(info.dwBuildNumber, 1088u);
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_CE);
}

std::u16string localeText(LCTYPE type) {
  char16_t buffer[32];
  int written = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 32);
  return written > 0 ? std::u16string(buffer, written - 1) : u"<none>";
}

TEST(SystemInfo, LocaleFromTheProcessEnvironment) {
  LocaleEnvironment environment;
  // The first set, non-empty variable among LC_ALL, LC_MESSAGES and LANG decides, so an empty
  // LC_ALL is passed over. A codeset after a dot or a modifier after @ is dropped. C or no
  // variable gives en and US, and a name without a country has no country text.
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char16_t* language;
    const char16_t* country;
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", u"de", u"DE"},
      {nullptr, nullptr, "pt_BR@latin", u"pt", u"BR"},
      {"fr_CA", nullptr, "de_DE", u"fr", u"CA"},
      {"", "it_IT", "de_DE", u"it", u"IT"},
      {nullptr, nullptr, "C", u"en", u"US"},
      {nullptr, nullptr, nullptr, u"en", u"US"},
      {nullptr, nullptr, "fi", u"fi", u"<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang ? c.lang : "(unset)");
    environment.use(c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(localeText(LOCALE_SISO639LANGNAME), c.language);
    EXPECT_EQ(localeText(LOCALE_SISO3166CTRYNAME), c.country);
  }
}

TEST(SystemInfo, LocaleBufferSizes) {
  LocaleEnvironment environment;
  environment.useLang("de_DE");
  char16_t buffer[3];
  // With no buffer, the call returns the length needed including the terminator: "de" needs 3.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, nullptr, 0), 3);
  // A buffer of 2 cannot hold "de" and its terminator, so the call returns 0.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, buffer, 2), 0);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, buffer, 3), 3);
  EXPECT_EQ(std::u16string(buffer), u"de");
  EXPECT_EQ(GetLocaleInfoW(0x407, LOCALE_SISO639LANGNAME, buffer, 3), 0);  // only the defaults
}

}  // namespace
