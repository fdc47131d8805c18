/*
 * Runs the whole host on chosen device profiles and checks what reaches the recording canvas: key
 * codes after device translation, and the canvas size, screen image and stylus position with pixel
 * doubling on or off. keysOf and runDoubling each build a HostScope, inject input or draw at step
 * 1, run to a fixed last step and return the log or the captured state. Each HostScope resets the
 * shared test application, so testApplication() read after a helper returns still describes that
 * helper's run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostScope.h"
#include "platform/display_presets.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "win/GameEngine.h"

namespace {

using Log = std::vector<std::string>;

// Starts from the keyboard preset for the maker and platform pair and overrides only the major OS
// version, so one keyboard can be tried across versions.
DeviceProfile device(const char16_t* oem, const char16_t* platformType, DWORD osMajor) {
  DeviceProfile profile = platform::keyboardPreset({oem, platformType});
  profile.osMajor = osMajor;
  return profile;
}

// Presses, holds (one repeat) and releases each key in turn; the canvas's key entries.
Log keysOf(const DeviceProfile& profile, const std::vector<UINT>& keys) {
  HostScope host(profile);
  // The second press of a held key reaches the canvas as a repeat, so each key adds three entries:
  // press, repeat, release.
  testApplication().onStep = [&](RecordingApp&, int step) {
    if (step != 1) return;
    for (UINT key : keys) {
      platform::injectKey(key, true);
      platform::injectKey(key, true);
      platform::injectKey(key, false);
    }
  };
  testApplication().lastStep = 40;
  host.run();
  Log keyEntries;
  for (const std::string& entry : host.log())
    if (entry.rfind("key", 0) == 0) keyEntries.push_back(entry);
  return keyEntries;
}

TEST(GameEngineInputTest, KeysReachTheCanvasTranslatedForTheDevice) {
  struct Case {
    const char* name;
    DeviceProfile profile;
    std::vector<UINT> keys;
    Log expected;
  };
  // On a Pocket PC, 112 is translated only on press; on a smartphone it is translated on every
  // event. On the KOVS device, 194 acts as 112 and 91 is dropped, leaving three entries for two
  // keys. 124 is dropped outright, leaving only the letter's 65.
  const Case cases[] = {
      {"pocket pc soft key",
       device(u"Linux Handheld", u"PocketPC", 5),
       {112},
       {"keyPressed 10000", "keyRepeated 112", "keyReleased 112"}},
      {"smartphone soft key",
       device(u"Linux Handheld", u"SmartPhone", 5),
       {112},
       {"keyPressed 10000", "keyRepeated 10000", "keyReleased 10000"}},
      {"kovs application key",
       device(u"KOVS100 Handheld", u"PocketPC", 6),
       {194, 91},
       {"keyPressed 10000", "keyRepeated 112", "keyReleased 112"}},
      {"dropped function key",
       device(u"Linux Handheld", u"PocketPC", 5),
       {124, 'A'},
       {"keyPressed 65", "keyRepeated 65", "keyReleased 65"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(keysOf(test.profile, test.keys), test.expected);
  }
}

// The letter keyboards give digits in the canvas's input mode 1, on major version 5 only.
TEST(GameEngineInputTest, DeviceKeyTablesApplyOnVersionFiveOnly) {
  for (DWORD major : {4u, 5u, 6u}) {
    SCOPED_TRACE(major);
    Log keys = keysOf(device(u"Palm Treo Pro", u"PocketPC", major), {'E', VK_LEFT});
    const bool remapped = major == 5;
    // Each key yields three entries, so index 0 is the press of 'E' and index 3 the press of
    // VK_LEFT; only on version 5 do they become 49 and 40.
    EXPECT_EQ(keys[0], remapped ? "keyPressed 49" : "keyPressed 69");
    EXPECT_EQ(keys[3], remapped ? "keyPressed 40" : "keyPressed 37");
  }
}

struct DoublingRun {
  Log log;
  int32_t canvasWidth = 0, canvasHeight = 0;
  platform::ScreenImage screen;
};

// Draws one marked pixel at canvas (10, 20), flushes and presses the stylus at (101, 201).
DoublingRun runDoubling(const DeviceProfile& profile, const char16_t* answer) {
  HostScope host(profile);
  // With a null answer the property stays unset, so the application answers null when asked.
  if (answer) testApplication().properties[u"screen.scale2x"] = answer;
  DoublingRun run;
  testApplication().onStep = [&](RecordingApp& app, int step) {
    if (step == 1) {
      run.canvasWidth = app.canvas->getWidth();
      run.canvasHeight = app.canvas->getHeight();
      DPtr<tqm::microedition::lcdui::DGraphics> graphics = app.canvas->getGraphics();
      graphics->setColor(0x000000);
      graphics->fillRect(0, 0, run.canvasWidth, run.canvasHeight);
      graphics->setColor(0xFF0000);
      graphics->fillRect(10, 20, 1, 1);
      app.canvas->flushGraphics();
      run.screen = platform::captureScreen();
      platform::injectStylus(platform::StylusAction::Press, 101, 201);
    }
  };
  testApplication().lastStep = 10;
  host.run();
  run.log = host.log();
  return run;
}

TEST(GameEngineInputTest, PixelDoublingHalvesTheCanvasAndDoublesTheFrame) {
  const DeviceProfile vga = platform::displayPreset(platform::DisplayPath::Vga);
  // Any answer turns it on, even "false".
  DoublingRun doubled = runDoubling(vga, u"false");
  EXPECT_EQ(doubled.canvasWidth, 240);
  EXPECT_EQ(doubled.canvasHeight, 320);
  // Halving maps the press at (101, 201) to (50, 100), with integer division dropping the odd
  // pixel.
  EXPECT_EQ(testApplication().entries("pressed"), Log{"pressed 50,100"});
  // Canvas pixel (10, 20) becomes the screen block x 20..21, y 40..41, captured as 0xF800; the
  // pixels just past the block stay black.
  for (int y : {40, 41})
    for (int x : {20, 21}) EXPECT_EQ(doubled.screen.at(x, y), 0xF800) << x << "," << y;
  EXPECT_EQ(doubled.screen.at(22, 40), 0);
  EXPECT_EQ(doubled.screen.at(20, 42), 0);

  DoublingRun plain = runDoubling(vga, nullptr);
  EXPECT_EQ(plain.canvasWidth, 480);
  EXPECT_EQ(testApplication().entries("pressed"), Log{"pressed 101,201"});
  EXPECT_EQ(plain.screen.at(10, 20), 0xF800);
  EXPECT_EQ(plain.screen.at(11, 21), 0);
  // The property is asked for once, even when the application has no answer.
  EXPECT_EQ(testApplication().entries("getAppProperty"), Log{"getAppProperty screen.scale2x"});

  // Not asked below 480 pixels.
  DoublingRun small = runDoubling(DeviceProfile{}, u"true");
  EXPECT_EQ(small.canvasWidth, 240);
  EXPECT_TRUE(testApplication().entries("getAppProperty").empty());
}

}  // namespace
