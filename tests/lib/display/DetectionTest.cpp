/*
 * Tests the library's detection stage. videoDetect must produce the candidate driver ids, in
 * order, and the native mode for each device preset. supportedModes must produce the modes offered
 * for a given native mode. The MediaQ probe must tell devices apart by how long it takes to clear
 * the frame, measured on a scripted clock, and must reject frames it cannot be.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Detection.h"
#include "VideoDetect.h"
#include "lib/display/LibraryScope.h"
#include "lib/display/WithoutExport.h"
#include "platform/display_presets.h"

namespace {

using platform::DisplayPath;

// One expected detection: the candidate ids in order, and the mode fields named below. The mode's
// other fields are not compared.
struct CandidateCase {
  const char* name;
  DeviceProfile profile;
  std::vector<int> candidates;
  display::Mode mode;  // width, height, pitch, orientation and kind are compared
};

DeviceProfile preset(DisplayPath path) { return platform::displayPreset(path); }

// The VGA preset with its panel turned to 3. Detection reports the mode swapped to 640x480, with
// pitch 1280 (640 pixels × 2 bytes).
DeviceProfile turnedVga() {
  DeviceProfile profile = preset(DisplayPath::Vga);
  profile.display.panelOrientation = 3;
  return profile;
}

TEST(DetectionTest, CandidatesAndNativeModePerDevice) {
  // Every list starts with driver 1. Removing the export a driver needs removes that candidate.
  // Pitch is width × 2 bytes at 16 bits, for example 480 × 2 = 960, except for the imageon presets
  // and the gx library without GXBeginDraw, which report 0.
  const CandidateCase cases[] = {
      {"gdi only", preset(DisplayPath::GdiOnly), {1}, {240, 320, 8, 0, 0, 0, nullptr}},
      {"vga", preset(DisplayPath::Vga), {1, 8}, {480, 640, 16, 960, 0, 0, nullptr}},
      {"vga on a turned panel", turnedVga(), {1, 8}, {640, 480, 16, 1280, 3, 0, nullptr}},
      {"gapi, memory buffer", preset(DisplayPath::GapiDram), {1, 3}, {240, 320, 16, 480, 0, 2, nullptr}},
      {"gapi, frame buffer", preset(DisplayPath::GapiDirect), {1, 3}, {240, 320, 16, 480, 0, 0, nullptr}},
      {"gx escape with dma", preset(DisplayPath::DriverDirectDma), {1, 2}, {240, 320, 16, 480, 0, 0, nullptr}},
      {"gx escape", preset(DisplayPath::DriverDirect), {1, 2}, {240, 320, 16, 480, 0, 0, nullptr}},
      {"strongarm", preset(DisplayPath::StrongArm), {1, 2, 4}, {240, 320, 16, 480, 0, 0, nullptr}},
      {"xscale", preset(DisplayPath::XScale), {1, 2, 5}, {240, 320, 16, 480, 0, 0, nullptr}},
      {"xscale without kernel mode",
       withoutExport(preset(DisplayPath::XScale), u"coredll.dll!SetKMode"),
       {1, 2}, {240, 320, 16, 480, 0, 0, nullptr}},
      {"imageon", preset(DisplayPath::Imageon), {1, 6}, {240, 320, 16, 0, 0, 0, nullptr}},
      {"imageon without its library",
       withoutExport(preset(DisplayPath::Imageon), u"corelinklib.dll!AtiCore_AllocOverlay"),
       {1}, {240, 320, 16, 0, 0, 0, nullptr}},
      {"gx library without GXBeginDraw",
       withoutExport(preset(DisplayPath::GapiDram), u"gx.dll!?GXBeginDraw@@YAPAXXZ"),
       {1}, {240, 320, 16, 0, 0, 0, nullptr}},
  };
  for (const CandidateCase& test : cases) {
    SCOPED_TRACE(test.name);
    LibraryScope scope(test.profile);
    TestWindow window;
    const display::VideoDetect& found = display::videoDetect(window.handle());
    EXPECT_EQ(found.candidates, test.candidates);
    EXPECT_EQ(found.mode.width, test.mode.width);
    EXPECT_EQ(found.mode.height, test.mode.height);
    EXPECT_EQ(found.mode.bitsPerPixel, test.mode.bitsPerPixel);
    EXPECT_EQ(found.mode.pitch, test.mode.pitch);
    EXPECT_EQ(found.mode.orientation, test.mode.orientation);
    EXPECT_EQ(found.mode.bufferKind, test.mode.bufferKind);
  }
}

// The native mode always comes first. A 240x320 mode at orientation 0 offers all four
// orientations, swapping width and height at 1 and 3. A 240x300 mode offers only itself plus
// orientation 0, with dimensions swapped when coming from 1.
TEST(DetectionTest, SupportedModes) {
  using Modes = std::vector<std::tuple<int, int, int>>;
  struct Case {
    display::Mode mode;
    Modes expected;
  };
  const Case cases[] = {
      {{240, 320, 16, 0, 0, 0, nullptr}, {{240, 320, 0}, {320, 240, 1}, {240, 320, 2}, {320, 240, 3}}},
      {{240, 300, 16, 0, 1, 0, nullptr}, {{240, 300, 1}, {300, 240, 0}}},
      {{240, 300, 16, 0, 2, 0, nullptr}, {{240, 300, 2}, {240, 300, 0}}},
      {{240, 300, 16, 0, 0, 0, nullptr}, {{240, 300, 0}}},
  };
  for (const Case& test : cases) {
    Modes modes;
    for (const display::SupportedMode& mode : display::supportedModes(test.mode))
      modes.emplace_back(mode.width, mode.height, mode.orientation);
    EXPECT_EQ(modes, test.expected);
  }
}

// A frame address inside a graphics chip's memory window, as the probe expects it.
struct ChipMemory {
  // The offset is (0x42000 - (base & 0x7FFFF)) & 0x7FFFF, so the frame address's low 19 bits equal
  // 0x42000. For example, low bits 0x50000 give offset 0x72000 and address low bits 0xC2000 &
  // 0x7FFFF = 0x42000. The offset is below 0x80000, so the extra 0x80000 bytes keep the whole
  // frame inside storage.
  explicit ChipMemory(size_t frameBytes) : storage(0x80000 + frameBytes) {
    auto base = reinterpret_cast<uintptr_t>(storage.data());
    frame = storage.data() + ((0x42000 - (base & 0x7FFFF)) & 0x7FFFF);
  }
  std::vector<uint8_t> storage;
  uint8_t* frame;
};

// The clock readings are 100, 101 and 101 + elapsed milliseconds, so the clear measures elapsed
// ms: 13 is not MediaQ and 14 is. A frame off the expected offset, or one 600 rows high, is
// rejected without timing, and a rejection is logged.
TEST(DetectionTest, MediaQIsTheFrameBufferThatTakesFourteenMillisecondsToClear) {
  LibraryScope scope(DeviceProfile{});
  ChipMemory chip(240 * 320 * 2);
  display::Mode mode{240, 320, 16, 480, 0, 0, chip.frame};
  // The probe reads the timer: once to start, once more when it moved, once after clearing.
  for (uint64_t elapsed : {13u, 14u}) {
    struct ScriptedClock : platform::Clock {
      uint64_t readings[3];
      int next = 0;
      // Readings after the third repeat it, since next is clamped to index 2.
      uint64_t elapsedMicroseconds() override { return readings[std::min(next++, 2)] * 1000; }
      int64_t utcMilliseconds() override { return 0; }
      void sleep(uint32_t) override {}
    } clock;
    clock.readings[0] = 100, clock.readings[1] = 101, clock.readings[2] = 101 + elapsed;
    platform::Clock* previous = platform::setClock(&clock);
    // Process-wide records are reset before each probe, so the two iterations start alike.
    display::resetProcessState();
    // A nonzero first byte lets the later check show that the probe really cleared the frame.
    chip.frame[0] = 1;
    bool detected = display::detectMediaQ(mode);
    // The previous clock is restored before this loop-local clock is destroyed.
    platform::setClock(previous);
    EXPECT_EQ(detected, elapsed >= 14) << elapsed;
    EXPECT_EQ(chip.frame[0], 0);  // the benchmark cleared the frame
  }
  display::Mode outside = mode;
  // Moving the frame down 0x1000 bytes breaks the required low-bit offset.
  outside.frameBuffer = chip.frame - 0x1000;
  EXPECT_FALSE(display::detectMediaQ(outside));
  display::Mode large = mode;
  large.height = 600;
  EXPECT_FALSE(display::detectMediaQ(large));
  EXPECT_NE(scope.log().find("MediaQ: not a MediaQ [2]"), std::string::npos);
}

}  // namespace
