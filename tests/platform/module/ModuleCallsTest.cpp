/*
 * Tests the module calls. GetModuleFileNameW reports the program as a file directly inside the
 * folder that TempProgramFolder sets up, written with backslashes. LoadLibraryW finds only
 * libraries listed in the DeviceScope profile and counts the loads. GetProcAddressW returns only
 * exports registered with provideModuleExports, matched by exact name, and only while the module
 * is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/module.h"
#include "support/DeviceScope.h"
#include "support/TempProgramFolder.h"

namespace {

// Registered as an export below; its known return value shows that a call through the looked-up
// pointer reaches this function.
int answer() { return 42; }

TEST(ModuleCalls, ProgramFileLivesInTheProgramFolder) {
  TempProgramFolder folder;
  char16_t buffer[1024];
  DWORD length = GetModuleFileNameW(nullptr, buffer, 1024);
  std::u16string path(buffer, length);
  // The path must start with the folder and one backslash and contain no forward slash and no
  // further backslash, so it names a file right inside the folder.
  std::u16string expectedFolder = folder.platformPath() + u"\\";
  ASSERT_GT(path.size(), expectedFolder.size());
  EXPECT_EQ(path.substr(0, expectedFolder.size()), expectedFolder);
  EXPECT_EQ(path.find(u'/'), std::u16string::npos);
  EXPECT_EQ(path.find(u'\\', expectedFolder.size()), std::u16string::npos);

  // Cut short: size - 1 units and a terminator, and the result says so.
  char16_t small[8];
  // Given 8 units, the call copies 7 and a terminator and returns the buffer size, 8, to show that
  // the name was cut.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 8), 8u);
  EXPECT_EQ(std::u16string(small), path.substr(0, 7));
}

TEST(ModuleCalls, LongProgramFolderIsAnsweredWhole) {
  TempProgramFolder folder;
  // A folder name over 600 characters must come back whole: longer than 600 units and still within
  // the 2048-unit buffer.
  std::string deep = (folder.path() / std::string(600, 'd')).string();
  platform::setProgramFolder(deep);
  std::u16string buffer(2048, u'\0');
  DWORD length = GetModuleFileNameW(nullptr, buffer.data(), 2048);
  EXPECT_GT(length, 600u);
  EXPECT_LT(length, 2048u);
}

TEST(ModuleCalls, LibrariesExistPerDevice) {
  DeviceProfile device;
  device.libraries = {u"touch.dll", u"gx.dll"};
  DeviceScope scope(device);

  HMODULE touch = LoadLibraryW(u"\\Windows\\TOUCH.DLL");
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(LoadLibraryW(u"touch.dll"), touch);
  // sms.dll is not in this profile, so it does not load.
  EXPECT_EQ(LoadLibraryW(u"sms.dll"), nullptr);
  EXPECT_TRUE(FreeLibrary(touch));
  EXPECT_TRUE(FreeLibrary(touch));
  EXPECT_FALSE(FreeLibrary(touch));  // loaded twice, freed twice
  // Freeing a null handle fails.
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(ModuleCalls, ExportsAreFoundByExactName) {
  DeviceProfile device;
  device.libraries = {u"gx.dll"};
  DeviceScope scope(device);
  // The exports are registered under a library name whose case differs from the profile's entry,
  // and they still attach to it.
  platform::provideModuleExports(u"GX.dll", {{u"GXOpenDisplay", reinterpret_cast<FARPROC>(answer)}});

  HMODULE gx = LoadLibraryW(u"gx.dll");
  ASSERT_NE(gx, nullptr);
  FARPROC proc = GetProcAddressW(gx, u"GXOpenDisplay");
  ASSERT_NE(proc, nullptr);
  EXPECT_EQ(reinterpret_cast<int (*)()>(proc)(), 42);
  // Export names match case-sensitively, and only registered names are found.
  EXPECT_EQ(GetProcAddressW(gx, u"gxopendisplay"), nullptr);
  EXPECT_EQ(GetProcAddressW(gx, u"GXCloseDisplay"), nullptr);
  FreeLibrary(gx);
  EXPECT_EQ(GetProcAddressW(gx, u"GXOpenDisplay"), nullptr);  // no longer loaded
}

}  // namespace
