/*
 * Tests three display drivers against a simulated device: the library driver, the GDI driver and
 * the frame buffer driver reached through an extended escape. Each test opens a driver on a test
 * window and draws a frame through beginFrame, the back buffer and endFrame, then reads the
 * simulated screen back. DriverScope prepares the device, the gx.dll input hooks, the display
 * library's log and the raster library, and undoes them in its destructor. The four-colour quarter
 * pattern gives each screen region its own colour, so a misplaced, rotated or wrongly converted
 * pixel is caught.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "display/ProcessState.h"
#include "platform/display_presets.h"
#include "platform/gx.h"
#include "platform/module.h"
#include "platform/screen.h"
#include "raster/RasterLibrary.h"
#include "raster/RasterPixelFormat.h"
#include "raster/RasterSurface.h"
#include "support/DisplayDeviceScope.h"
#include "support/TestWindow.h"
#include "win/ExtEscDisplayDriver.h"
#include "win/GdiDisplayDriver.h"
#include "win/LibraryDisplayDriver.h"

namespace {

using tqm::host::DisplayDriver;
using tqm::host::DisplayOpenParams;
using tqm::host::ExtEscDisplayDriver;
using tqm::host::GdiDisplayDriver;
using tqm::host::LibraryDisplayDriver;

// 16-bit colours in 5-6-5 form, the Rgb565 format the frames use.
constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;

// Counted by the functions registered below as gx.dll's open-input and close-input exports.
int s_gxInputOpens = 0;
int s_gxInputCloses = 0;
int countOpen() { return ++s_gxInputOpens; }
int countClose() { return ++s_gxInputCloses; }

// A device with "gx.dll" whose input calls are counted, the raster library, a window and the
// display library's log in a file of this process.
class DriverScope {
 public:
  // Members are built in declaration order: device, window, then the log path. The process id in
  // the file name keeps test processes running side by side from sharing one log.
  explicit DriverScope(DeviceProfile profile)
      : device(withGx(std::move(profile))),
        m_log(::testing::TempDir() + "host_drivers_" + std::to_string(getpid()) + ".log") {
    display::setLogPath(m_log);
    display::resetProcessState();
    platform::provideModuleExports(u"gx.dll",
                                   {{gx::kOpenInput, reinterpret_cast<FARPROC>(countOpen)},
                                    {gx::kCloseInput, reinterpret_cast<FARPROC>(countClose)}});
    // Zeroed here, after the exports are registered, so each scope's counts start at 0.
    s_gxInputOpens = s_gxInputCloses = 0;
    rasterInit();
  }
  // Shuts down in the reverse order of the constructor's set-up, then deletes the log file.
  ~DriverScope() {
    rasterShutdown();
    display::resetProcessState();
    std::remove(m_log.c_str());
  }

  DisplayDeviceScope device;
  TestWindow window;

 private:
  // Adds gx.dll to the device's libraries so the exports registered for it can be found.
  static DeviceProfile withGx(DeviceProfile profile) {
    profile.libraries.insert(u"gx.dll");
    return profile;
  }
  std::string m_log;
};

// Four quarters of the frame in four colours.
uint16_t quarterColour(int x, int y, int width, int height) {
  // For 240 by 320, (119, 159) is red, (120, 0) green, (0, 160) blue and (120, 160) white.
  if (y < height / 2) return x < width / 2 ? kRed : kGreen;
  return x < width / 2 ? kBlue : kWhite;
}

std::unique_ptr<RasterSurface> quarters(int width, int height) {
  auto frame = std::make_unique<RasterSurface>(RasterFormat::Rgb565, width, height, nullptr);
  const RasterDescriptor& desc = frame->descriptor();
  // Rows are stepped by the descriptor's pitch in bytes rather than by width, and each row is then
  // indexed as 16-bit pixels.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.pixels) + y * desc.pitch)[x] =
          quarterColour(x, y, width, height);
  return frame;
}

// Draws the quarters through the driver as the frame push does, and checks the screen.
void expectFramePutOnScreen(DisplayDriver& driver) {
  // Uses the size the driver reports after opening, which for the frame buffer driver is not the
  // size asked for.
  const int width = driver.getWidth(), height = driver.getHeight();
  ASSERT_TRUE(driver.beginFrame());
  RasterSurface* backBuffer = driver.getBackBuffer();
  ASSERT_NE(backBuffer, nullptr);
  backBuffer->blit(0, 0, quarters(width, height).get(), nullptr, 0);
  driver.endFrame();
  // The back buffer is only handed out between beginFrame and endFrame.
  EXPECT_EQ(driver.getBackBuffer(), nullptr);
  platform::ScreenImage screen = platform::captureScreen();
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) wrong += screen.at(x, y) != quarterColour(x, y, width, height);
  EXPECT_EQ(wrong, 0);
}

TEST(DisplayDriversTest, TheLibraryDriverPutsExactPixelsOnTheScreen) {
  DriverScope scope(DeviceProfile{});
  LibraryDisplayDriver driver;
  // Before open the width is 0 and no frame can begin.
  EXPECT_EQ(driver.getWidth(), 0);
  EXPECT_FALSE(driver.beginFrame());
  // The parameters are width, height and rotation, as the rotation test below shows.
  ASSERT_TRUE(driver.open(scope.window.handle(), {240, 320, 0}));
  EXPECT_EQ(driver.getWidth(), 240);
  EXPECT_EQ(driver.getHeight(), 320);
  EXPECT_EQ(driver.getBackBuffer(), nullptr);
  expectFramePutOnScreen(driver);
  // An update rectangle is accepted while open and refused after close.
  EXPECT_TRUE(driver.setUpdateRect({0, 0, 10, 10}));
  driver.close();
  EXPECT_EQ(driver.getWidth(), 0);
  EXPECT_FALSE(driver.setUpdateRect({0, 0, 10, 10}));
}

TEST(DisplayDriversTest, TheGdiDriverDrawsFiveFiveFiveAndCopiesTheWholeSurface) {
  DriverScope scope(DeviceProfile{});
  GdiDisplayDriver driver;
  ASSERT_TRUE(driver.open(scope.window.handle(), {200, 300, 0}));
  // Opening the GDI driver opens gx input once, and closing it closes input once.
  EXPECT_EQ(s_gxInputOpens, 1);
  // The size given, not the screen's.
  EXPECT_EQ(driver.getWidth(), 200);
  EXPECT_EQ(driver.getHeight(), 300);
  ASSERT_TRUE(driver.beginFrame());
  const RasterDescriptor& surface = driver.getBackBuffer()->descriptor();
  EXPECT_EQ(surface.format, RasterFormat::Rgb555);
  // 200 pixels of two bytes give a pitch of 400.
  EXPECT_EQ(surface.pitch, 400);
  driver.getBackBuffer()->blit(0, 0, quarters(200, 300).get(), nullptr, 0);
  // The blit converts 5-6-5 red 0xF800 into 5-5-5 red 0x7C00, yet the screen still reads 0xF800
  // after endFrame.
  EXPECT_EQ(static_cast<uint16_t*>(surface.pixels)[0], 0x7C00);  // red in 5-5-5
  driver.endFrame();
  platform::ScreenImage screen = platform::captureScreen();
  EXPECT_EQ(screen.at(0, 0), kRed);
  // In a 200 by 300 frame, (150, 10) lies in the top-right quarter.
  EXPECT_EQ(screen.at(150, 10), kGreen);
  EXPECT_EQ(screen.at(10, 200), kBlue);
  EXPECT_EQ(screen.at(199, 299), kWhite);
  driver.close();
  EXPECT_EQ(s_gxInputCloses, 1);
  EXPECT_EQ(driver.getWidth(), 0);
}

TEST(DisplayDriversTest, TheGdiDriverFailsWithoutADeviceContext) {
  DriverScope scope(DeviceProfile{});
  HWND gone = scope.window.handle();
  // With the window destroyed, open fails, and any gx input it opened is closed again, so the
  // counts match.
  DestroyWindow(gone);
  GdiDisplayDriver driver;
  EXPECT_FALSE(driver.open(gone, {240, 320, 0}));
  EXPECT_EQ(driver.getWidth(), 0);
  EXPECT_FALSE(driver.beginFrame());
  EXPECT_EQ(s_gxInputOpens, s_gxInputCloses);
}

TEST(DisplayDriversTest, TheFrameBufferDriverWritesOnlyTheUpdateRectangle) {
  DriverScope scope(platform::displayPreset(platform::DisplayPath::Vga));
  ExtEscDisplayDriver driver;
  // The size comes from the frame buffer.
  ASSERT_TRUE(driver.open(scope.window.handle(), {1, 1, 90}));
  EXPECT_EQ(driver.getWidth(), 480);
  EXPECT_EQ(driver.getHeight(), 640);
  expectFramePutOnScreen(driver);

  // The rectangle covers x from 100 to 149 and y from 200 to 259. The opaque black fill reaches
  // only those pixels, and the neighbours just outside keep the red of the earlier frame's
  // top-left quarter.
  ASSERT_TRUE(driver.setUpdateRect({100, 200, 50, 60}));
  ASSERT_TRUE(driver.beginFrame());
  driver.getBackBuffer()->fillRect({0, 0, 480, 640}, 0xFF000000);
  driver.endFrame();
  platform::ScreenImage screen = platform::captureScreen();
  EXPECT_EQ(screen.at(100, 200), 0);
  EXPECT_EQ(screen.at(149, 259), 0);
  EXPECT_EQ(screen.at(99, 200), kRed);
  EXPECT_EQ(screen.at(150, 259), kRed);
  EXPECT_EQ(screen.at(100, 260), kRed);
  driver.close();
  // One open and one close of gx input over the whole test.
  EXPECT_EQ(s_gxInputOpens, 1);
  EXPECT_EQ(s_gxInputCloses, 1);
  EXPECT_FALSE(driver.setUpdateRect({0, 0, 1, 1}));
}

// The copy writes rows of two-byte pixels downwards: any other frame buffer is refused.
TEST(DisplayDriversTest, TheFrameBufferDriverTakesOnlyAnUprightRgb565FrameBuffer) {
  struct Case {
    const char* name;
    DeviceProfile profile;
  };
  // Each profile is the VGA preset with one change: no escapes, or the panel turned to orientation
  // 1 or 2.
  DeviceProfile noEscape = platform::displayPreset(platform::DisplayPath::Vga);
  noEscape.display.escapes.clear();
  DeviceProfile sideways = platform::displayPreset(platform::DisplayPath::Vga);
  sideways.display.panelOrientation = 1;
  DeviceProfile upsideDown = platform::displayPreset(platform::DisplayPath::Vga);
  upsideDown.display.panelOrientation = 2;
  const Case cases[] = {
      {"no escape", noEscape}, {"sideways", sideways}, {"upside down", upsideDown}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    DriverScope scope(test.profile);
    ExtEscDisplayDriver driver;
    EXPECT_FALSE(driver.open(scope.window.handle(), {480, 640, 0}));
    EXPECT_EQ(driver.getWidth(), 0);
    EXPECT_FALSE(driver.beginFrame());
    // Refusal comes before gx input is opened, so nothing is left to close.
    EXPECT_EQ(s_gxInputOpens, 0);
  }
}

// The frame's first corner shows where the library took the rotation to turn it.
TEST(DisplayDriversTest, TheLibraryDriverTurnsTheFrameByTheRotation) {
  struct Case {
    int rotation;
    int width, height;
    int cornerX, cornerY;
  };
  // At 90 and 270 degrees width and height swap. The pixel drawn at the frame's (0, 0) lands at
  // the listed screen point; at 90 degrees that is (239, 0).
  const Case cases[] = {{0, 240, 320, 0, 0},
                        {90, 320, 240, 239, 0},
                        {180, 240, 320, 239, 319},
                        {270, 320, 240, 0, 319}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.rotation);
    DriverScope scope(DeviceProfile{});
    LibraryDisplayDriver driver;
    ASSERT_TRUE(driver.open(scope.window.handle(), {240, 320, test.rotation}));
    EXPECT_EQ(driver.getWidth(), test.width);
    EXPECT_EQ(driver.getHeight(), test.height);
    ASSERT_TRUE(driver.beginFrame());
    driver.getBackBuffer()->fillRect({0, 0, 1, 1}, 0xFFFF0000);
    driver.endFrame();
    EXPECT_EQ(platform::captureScreen().at(test.cornerX, test.cornerY), kRed);
  }
}

}  // namespace
