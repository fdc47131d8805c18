/*
 * Checks the system property look-ups against a faked device, locale and host state. It covers
 * text and integer keys, the SMS service centre callback, the language keys, and the touch-screen
 * answer, which is worked out from the device once and then kept. Each test starts in a temporary
 * program folder, with the en_US locale, on a default device that reports PocketPC. TearDown
 * clears the host state, and both SetUp and TearDown drop the kept touch-screen answer so no case
 * sees another's.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/DeviceScope.h"
#include "support/LargestAllocation.h"
#include "support/Narrow.h"
#include "support/LocaleEnvironment.h"
#include "support/TempProgramFolder.h"
#include "win/lang/DSystem.h"
#include "win/lang/DSystemHost.h"

namespace {

using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::lang::DSystem;
using tqm::lang::systemHost;

// Stands for a null answer, so missing text and empty text can be told apart in one comparison.
constexpr const char16_t* kNull = u"<null>";

std::u16string textProperty(const char16_t* key) {
  DPtr<DString> answer = DSystem::getProperty(key);
  return answer ? std::u16string(answer->view()) : kNull;
}

// Builds a device with only the platform type and, when asked, the touch driver's registry name
// and its loadable library. The two are separate so each can be missing on its own.
DeviceProfile device(const char16_t* platformType, bool touchDriverRegistered,
                     bool touchDriverPresent) {
  DeviceProfile profile;
  profile.platformType = platformType;
  profile.registry.clear();
  profile.libraries.clear();
  if (touchDriverRegistered)
    profile.registry[u"HKLM\\HARDWARE\\DEVICEMAP\\TOUCH\\DriverName"] = u"\\Windows\\tchdrv.dll";
  if (touchDriverPresent) profile.libraries.insert(u"tchdrv.dll");
  return profile;
}

class DSystemProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    locale.useLang("en_US.UTF-8");
    DSystem::resetTouchScreenAnswer();
  }
  void TearDown() override {
    systemHost() = {};
    DSystem::resetTouchScreenAnswer();
  }

  TempProgramFolder folder;
  LocaleEnvironment locale;
  DeviceScope pocketPc{DeviceProfile()};
};

TEST_F(DSystemProperties, TextKeys) {
  systemHost().commandLine = u"/nofullscreen driver=gdi";
  struct Case {
    const char16_t* key;
    std::u16string answer;
  } cases[] = {
      {u"app.commandline", u"/nofullscreen driver=gdi"},
      {u"file.separator", u"\\"},
      {u"app.fullpath", folder.platformPath()},
      {u"archive.name", u"game.dat"},
      {u"archive.password", u""},
      {u"platform.string", u"PocketPC"},
      {u"system.eventbasedloop", u"false"},
      {u"wireless.messaging.sms.smsc", kNull},
      {u"wireless.messaging.sms.smssupport", u"false"},
      {u"sensor.accelerometer", u"false"},
      {u"system.language", u"en"},
      {u"microedition.locale", u"en-US"},
      {u"platform.type", kNull},  // an integer key only
      {u"File.Separator", kNull},  // keys are case-sensitive
      {u"no.such.key", kNull},
  };
  // Text answers come from the host's command line, the program folder, the locale and fixed
  // values. Keys are case-sensitive, and an integer-only key such as platform.type gives null.
  for (const Case& c : cases) EXPECT_EQ(textProperty(c.key), c.answer) << narrow(c.key);
  EXPECT_EQ(DSystem::getProperty(nullptr), nullptr);
}

TEST_F(DSystemProperties, IntegerKeys) {
  struct Case {
    const char16_t* key;
    int32_t answer;
  } cases[] = {
      {u"platform.type", 2},        {u"input.touchscreen", 1},
      {u"input.softkeys", 0},       {u"input.qwerty", -1},
      {u"input.mouse", 0},          {u"sound.stereo", 1},
      {u"sound.bps", 16},           {u"sound.frequency", 44100},
      {u"sound.sfx_channels", 32},  {u"sound.music_channels", 16},
      {u"sound.buffer_size", 300},  {u"platform.browser", 1},
      {u"system.eventbasedloop", 0}, {u"wireless.messaging.sms.smssupport", 0},
      {u"sensor.accelerometer", 0}, {u"archive.name", -1},
      {u"no.such.key", -1},
  };
  // Keys with only a text answer, like archive.name, give -1 just as unknown keys do; boolean keys
  // answer 0 or 1.
  for (const Case& c : cases) EXPECT_EQ(DSystem::getIntProperty(c.key), c.answer) << narrow(c.key);
}

// Play asks for the touch screen every frame: a key written in the program makes no string
// (the device is looked at once, for the first answer).
TEST_F(DSystemProperties, AWrittenKeyIsLookedUpWithoutAllocating) {
  if (!LargestAllocation::available()) GTEST_SKIP() << "needs AddressSanitizer's allocation hook";
  // The first call does the one-time device look-up, which may allocate, so it runs before
  // counting starts.
  DSystem::getIntProperty(u"input.touchscreen");
  LargestAllocation allocations;
  EXPECT_EQ(DSystem::getIntProperty(u"input.touchscreen"), 1);
  EXPECT_EQ(DSystem::getIntProperty(u"no.such.key"), -1);
  EXPECT_EQ(allocations.count(), 0u);
}

TEST_F(DSystemProperties, HostState) {
  systemHost().eventBasedLoop = true;
  systemHost().smsLibraryLoaded = true;
  // Each host flag switches both the text and the integer forms of its key.
  EXPECT_EQ(textProperty(u"system.eventbasedloop"), u"true");
  EXPECT_EQ(DSystem::getIntProperty(u"system.eventbasedloop"), 1);
  EXPECT_EQ(textProperty(u"wireless.messaging.sms.smssupport"), u"true");
  EXPECT_EQ(DSystem::getIntProperty(u"wireless.messaging.sms.smssupport"), 1);
}

TEST_F(DSystemProperties, SmsServiceCentre) {
  systemHost().smsGetSmsc = [](void* record) -> int32_t {
    static const char16_t kNumber[] = u"+491710760000";
    // The 516-byte record must arrive zeroed; the number is then written at byte offset 4.
    for (size_t i = 0; i < 516; ++i)
      if (static_cast<unsigned char*>(record)[i] != 0) return -1;  // must come cleared
    std::memcpy(static_cast<char*>(record) + 4, kNumber, sizeof(kNumber));
    return 0;
  };
  EXPECT_EQ(textProperty(u"wireless.messaging.sms.smsc"), u"+491710760000");

  // A full record without a terminator stays inside it.
  systemHost().smsGetSmsc = [](void* record) -> int32_t {
    auto* text = reinterpret_cast<char16_t*>(static_cast<char*>(record) + 4);
    // 256 units of two bytes, starting at offset 4, fill the record to its last byte, so the
    // answer stops at 256 units.
    for (int i = 0; i < 256; ++i) text[i] = u'7';
    return 0;
  };
  EXPECT_EQ(textProperty(u"wireless.messaging.sms.smsc"), std::u16string(256, u'7'));

  // A negative result from the callback gives no property at all.
  systemHost().smsGetSmsc = [](void*) -> int32_t { return -2147467259; };
  EXPECT_EQ(textProperty(u"wireless.messaging.sms.smsc"), kNull);
}

TEST_F(DSystemProperties, LocaleKeys) {
  struct Case {
    const char* lang;
    const char16_t* language;
    const char16_t* locale;
  } cases[] = {
      {"de_DE.UTF-8", u"de", u"de-DE"},
      {"fi", u"fi", kNull},  // no country
      {"gsw_CH", u"gs", u"gsw-CH"},  // the language property keeps two units
  };
  // The locale property joins language and country with a hyphen and drops the encoding. Without a
  // country it is null. system.language keeps only the first two units of the language, so gsw
  // gives gs.
  for (const Case& c : cases) {
    locale.useLang(c.lang);
    EXPECT_EQ(textProperty(u"system.language"), c.language) << c.lang;
    EXPECT_EQ(textProperty(u"microedition.locale"), c.locale) << c.lang;
  }
}

TEST_F(DSystemProperties, SoftKeysOnSmartPhone) {
  DeviceScope smartphone(device(u"SmartPhone", false, false));
  EXPECT_EQ(DSystem::getIntProperty(u"input.softkeys"), 1);
  EXPECT_EQ(textProperty(u"platform.string"), u"SmartPhone");
}

TEST_F(DSystemProperties, TouchScreen) {
  struct Case {
    const char16_t* platformType;
    bool registered;
    bool present;
    int32_t answer;
  } cases[] = {
      {u"PocketPC", false, false, 1},  // a Pocket PC never asks the registry
      {u"SmartPhone", true, true, 1},
      {u"SmartPhone", true, false, 0},  // the named driver does not load
      {u"SmartPhone", false, true, 0},  // no driver named
  };
  // A SmartPhone answers 1 only when the registry names a driver and that library loads; a
  // PocketPC answers 1 without looking.
  for (const Case& c : cases) {
    DeviceScope scope(device(c.platformType, c.registered, c.present));
    // The answer is kept after the first look-up, so each case drops it first.
    DSystem::resetTouchScreenAnswer();
    EXPECT_EQ(DSystem::getIntProperty(u"input.touchscreen"), c.answer)
        << narrow(c.platformType) << " registered " << c.registered << " present " << c.present;
  }
}

TEST_F(DSystemProperties, TouchScreenIsWorkedOutOnce) {
  {
    DeviceScope withTouch(device(u"SmartPhone", true, true));
    EXPECT_EQ(DSystem::getIntProperty(u"input.touchscreen"), 1);
  }
  DeviceScope withoutTouch(device(u"SmartPhone", false, false));
  // The kept answer survives the change of device until it is reset.
  EXPECT_EQ(DSystem::getIntProperty(u"input.touchscreen"), 1);
  DSystem::resetTouchScreenAnswer();
  EXPECT_EQ(DSystem::getIntProperty(u"input.touchscreen"), 0);
}

TEST_F(DSystemProperties, AppDirectoryOfAnyLength) {
  // Two parts of 300 units make a path over 600 units. Both the directory and app.fullpath come
  // back whole, with backslashes.
  std::string deep = (folder.path() / std::string(300, 'a') / std::string(300, 'b')).string();
  platform::setProgramFolder(deep);
  DPtr<DString> directory = DSystem::getAppDirectory();
  ASSERT_GT(directory->length(), 600);
  std::u16string expected = folder.platformPath() + u"\\" + std::u16string(300, u'a') + u"\\" +
                            std::u16string(300, u'b');
  EXPECT_EQ(directory->view(), expected);
  EXPECT_EQ(textProperty(u"app.fullpath"), expected);
}

}  // namespace
