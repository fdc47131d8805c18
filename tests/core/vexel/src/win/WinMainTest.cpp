/*
 * Drives the host's entry through HostScope, with a command line and an engine.ini written into
 * the program folder, then checks what the run chose: the display driver and size, the graphics
 * system, the order of sound device opens, system properties and process settings. Most cases look
 * from the application's startApp script, where they read the engine's display driver or a
 * property and call notifyDestroyed so the run ends right after starting. The others set lastStep
 * to 1 and compare the host's log or the debug output afterwards. Each case builds its own
 * HostScope and folder.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "HostScope.h"
#include "platform/display_presets.h"
#include "win/AllocError.h"
#include "win/DisplayDriver.h"
#include "win/GameEngine.h"
#include "win/lang/DSystem.h"

namespace {

using tqm::host::GameEngine;
using Log = std::vector<std::string>;

// The driver the run chose and the size it was opened at, seen from startApp.
struct Chosen {
  std::u16string driver;
  int32_t width = 0;
  int32_t height = 0;
};

// Installs a startApp script that copies the name and size of the engine's current display driver
// and ends the application at once, then runs the host; the copy stays empty and zero if startApp
// is never reached.
Chosen runAndSeeDriver(HostScope& host, const std::u16string& commandLine) {
  Chosen chosen;
  testApplication().onStart = [&](RecordingApp& app) {
    tqm::host::DisplayDriver* driver = GameEngine::s_instance->displayDriver();
    chosen = {driver->getName(), driver->getWidth(), driver->getHeight()};
    app.notifyDestroyed();
  };
  host.run(commandLine);
  return chosen;
}

TEST(WinMainTest, TheDriverIsChosenByNameFromTheCommandLineOnly) {
  struct Case {
    const char* name;
    const char* engineIni;
    const char16_t* commandLine;
    const char16_t* driver;
  };
  // Driver names from the command line match in any case and come back lower-cased; a missing or
  // unknown name gives ravo.
  const Case cases[] = {
      {"none", "", u"", u"ravo"},
      {"gdi", "", u"driver=gdi", u"gdi"},
      {"GDI", "", u"driver=GDI", u"gdi"},
      {"Gdi", "", u"driver=Gdi", u"gdi"},
      {"EXTESC", "", u"driver=EXTESC", u"extesc"},
      {"unknown", "", u"driver=fastest", u"ravo"},
      {"ravo", "", u"driver=RAVO", u"ravo"},
      // The file's keys are upper-cased; the look-up is not.
      {"in engine.ini", "driver=gdi\r\n", u"", u"ravo"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Every case uses the VGA display preset, so only the driver setting differs between them.
    HostScope host(platform::displayPreset(platform::DisplayPath::Vga));
    host.folder.writeFile("engine.ini", test.engineIni);
    EXPECT_EQ(runAndSeeDriver(host, test.commandLine).driver, test.driver);
  }
}

TEST(WinMainTest, TheScreenSizeComesFromTheSystemUnlessFullScreenIsOffOnTheCommandLine) {
  struct Case {
    const char* name;
    const char* engineIni;
    const char16_t* commandLine;
    int32_t width, height;
  };
  // Without fullscreen=0 on the command line, the system's 240 by 320 wins over any switch or
  // RESOLUTION. With it, the switches or the RESOLUTION key give the size, and a size that lacks a
  // height or has a zero one falls back to the system's.
  const Case cases[] = {
      {"nothing", "", u"driver=gdi", 240, 320},
      {"switches alone", "", u"driver=gdi /width 200 /height 300", 240, 320},
      {"switches and fullscreen=0", "", u"/width 200 /height 300 fullscreen=0 driver=gdi", 200,
       300},
      {"file size, command-line fullscreen", "RESOLUTION=200x300\n", u"fullscreen=0 driver=gdi",
       200, 300},
      {"command line replaces file", "RESOLUTION=200x300\n",
       u"fullscreen=0 driver=gdi RESOLUTION=100x150", 100, 150},
      {"lower-case key does not replace", "RESOLUTION=200x300\n",
       u"fullscreen=0 driver=gdi resolution=100x150", 200, 300},
      {"fullscreen in the file has no effect", "fullscreen=0\nRESOLUTION=200x300\n", u"driver=gdi",
       240, 320},
      {"only a width", "", u"/width 200 fullscreen=0 driver=gdi", 240, 320},
      {"a zero height", "", u"/width 200 /height 0 fullscreen=0 driver=gdi", 240, 320},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    HostScope host;
    host.folder.writeFile("engine.ini", test.engineIni);
    Chosen chosen = runAndSeeDriver(host, test.commandLine);
    EXPECT_EQ(chosen.width, test.width);
    EXPECT_EQ(chosen.height, test.height);
  }
}

TEST(WinMainTest, OpenGlEsEndsTheRunOnceTheApplicationExists) {
  struct Case {
    const char* name;
    const char* engineIni;
    const char16_t* commandLine;
    bool starts;
  };
  // The graphics system is compared without case, from the /graphicsystem switch or the file's
  // GRAPHICSYSTEM key. Only OpenGL_ES stops the run, after the application is made and before
  // startApp, and it closes the sound device instead of opening it.
  const Case cases[] = {
      {"switch", "", u"/graphicsystem OpenGL_ES", false},
      {"file", "GRAPHICSYSTEM=opengl_es\n", u"", false},
      {"raster named", "GRAPHICSYSTEM=Razterizer\n", u"", true},
      {"anything else", "GRAPHICSYSTEM=vector\n", u"", true},
      {"other switch value", "", u"/graphicsystem direct3d", true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    HostScope host;
    host.folder.writeFile("engine.ini", test.engineIni);
    // One step is enough, because only the first log entries are compared.
    testApplication().lastStep = 1;
    host.run(test.commandLine);
    const Log expected = test.starts ? Log{"createMIDlet", "sound.open null", "startApp"}
                                     : Log{"createMIDlet", "sound.close"};
    Log seen = host.log();
    seen.erase(seen.begin());  // the resume at the window's activation
    // Longer logs are cut to the expected length, so later entries such as steps don't matter; a
    // shorter log still fails.
    seen.resize(std::min(seen.size(), expected.size()));
    EXPECT_EQ(seen, expected);
  }
}

TEST(WinMainTest, SoundDeviceFailuresAreReportedAtALogLevelFromTheFile) {
  struct Case {
    const char* name;
    const char* engineIni;
    const char16_t* commandLine;
    std::deque<int32_t> opens;
    Log soundOpens;
    std::u16string debug;
  };
  const std::u16string bothFailed =
      u"Can't open requested sound device (\"card\").\r\nCan't open default sound device!.\r\n";
  // The device named by SOUND_DEVICE, from the command line or the file, is opened first, and the
  // default, logged as null, is opened only if that fails. Messages reach the debug output only
  // with LOG=1 in the file; LOG=0, no LOG, or LOG on the command line print nothing, and nothing
  // is printed when no name was given.
  const Case cases[] = {
      {"named, opens", "LOG=1\n", u"SOUND_DEVICE=card", {1}, {"sound.open card"}, u""},
      {"named, falls back",
       "LOG=1\nSOUND_DEVICE=card\n",
       u"",
       {0, 1},
       {"sound.open card", "sound.open null"},
       u"Can't open requested sound device (\"card\").\r\n"},
      {"both fail",
       "LOG=1\n",
       u"SOUND_DEVICE=card",
       {0, 0},
       {"sound.open card", "sound.open null"},
       bothFailed},
      {"silent without a level",
       "",
       u"SOUND_DEVICE=card",
       {0, 0},
       {"sound.open card", "sound.open null"},
       u""},
      {"level 0 is silent",
       "LOG=0\n",
       u"SOUND_DEVICE=card",
       {0, 0},
       {"sound.open card", "sound.open null"},
       u""},
      {"the level comes from the file only",
       "",
       u"LOG=1 SOUND_DEVICE=card",
       {0, 0},
       {"sound.open card", "sound.open null"},
       u""},
      {"no name: no retry", "LOG=1\n", u"", {0}, {"sound.open null"}, u""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    HostScope host;
    host.folder.writeFile("engine.ini", test.engineIni);
    // Each open takes the next queued answer, with 0 for a failure, so the queue decides how far
    // the fallback goes.
    testApplication().soundOpenResults = test.opens;
    testApplication().lastStep = 1;
    host.run(test.commandLine);
    EXPECT_EQ(testApplication().entries("sound.open"), test.soundOpens);
    EXPECT_EQ(platform::debugOutput(), test.debug);
  }
}

TEST(WinMainTest, TheCommandLineIsKeptForTheSystemProperty) {
  HostScope host;
  std::u16string seen;
  testApplication().onStart = [&](RecordingApp& app) {
    seen = tqm::lang::DSystem::getProperty(u"app.commandline")->view();
    app.notifyDestroyed();
  };
  // The line is 11 + 1100 = 1111 units long; the property keeps only its first 1023.
  std::u16string line = u"/width 320 " + std::u16string(1100, u'y');
  host.run(line);
  EXPECT_EQ(seen, line.substr(0, 1023));
}

TEST(WinMainTest, TheEntrySetsTruncatingFloatingPointAndTheAllocationFailure) {
  HostScope host;
  int mode = -1;
  std::new_handler handler = nullptr;
  testApplication().onStart = [&](RecordingApp& app) {
    mode = std::fegetround();
    handler = std::get_new_handler();
    app.notifyDestroyed();
  };
  // The script runs inside the entry, so it sees the rounding mode and new handler that the entry
  // installed.
  host.run();
  EXPECT_EQ(mode, FE_TOWARDZERO);
  ASSERT_NE(handler, nullptr);
  // Calling the installed handler throws the host's alloc_error, so a failed allocation surfaces
  // as that exception.
  EXPECT_THROW(handler(), tqm::host::alloc_error);
}

// That board's screen lies on its side whatever the system reports; no other board's does.
TEST(WinMainTest, TheReferenceBoardIsTurnedAQuarter) {
  for (const char16_t* oem : {u"Handheld Reference Board", u"Handheld Reference Board 2"}) {
    HostScope host(platform::keyboardPreset({oem, u"PocketPC"}));
    Chosen chosen = runAndSeeDriver(host, u"");
    // Only the exact board name is turned. It has 24 units; the name with a trailing " 2" has 26
    // and keeps the system's 240 by 320.
    const bool turned = std::u16string_view(oem).size() == 24;
    EXPECT_EQ(chosen.width, turned ? 320 : 240);
    EXPECT_EQ(chosen.height, turned ? 240 : 320);
  }
}

TEST(WinMainTest, SmsSupportIsKnownWhileTheEntryRuns) {
  for (bool present : {false, true}) {
    DeviceProfile profile;
    // The SMS support answer follows whether sms.dll can be loaded on the device.
    if (present) profile.libraries.insert(u"sms.dll");
    HostScope host(profile);
    int32_t answer = -1;
    testApplication().onStart = [&](RecordingApp& app) {
      answer = tqm::lang::DSystem::getIntProperty(u"wireless.messaging.sms.smssupport");
      app.notifyDestroyed();
    };
    host.run();
    EXPECT_EQ(answer, present ? 1 : 0);
    // Once the run is over the answer is 0 again in both cases, so the support flag holds only
    // while the entry runs.
    EXPECT_EQ(tqm::lang::DSystem::getIntProperty(u"wireless.messaging.sms.smssupport"), 0);
  }
}

}  // namespace
