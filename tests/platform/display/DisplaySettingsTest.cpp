/*
 * Drives the display calls of a device set up by DisplayDeviceScope: turning the screen, refusing
 * requests it cannot serve, and the two escapes that hand out panel memory. Each check writes on
 * one side and reads on the other. putScreenPixel and the escape pointers write, panelPixel reads
 * in panel memory order and captureScreen reads in logical screen order, so the mapping between
 * the two orders is tested both ways.
 */
#include <gtest/gtest.h>

#include "support/DevMode.h"

#include "platform/display.h"
#include "platform/screen.h"
#include "support/DisplayDeviceScope.h"
#include "support/TestWindow.h"

namespace {

// The default profile with only the accepted orientations changed; the checks below rely on its
// screen being 240 wide and 320 high.
DeviceProfile rotatableDevice(DWORD rotations) {
  DeviceProfile device;
  device.display.rotations = rotations;
  return device;
}

// Draws one pixel through GDI: a top-down 1×1 16-bit DIB section holds the value, with the three
// colour entries read as red, green and blue masks under BI_BITFIELDS, and BitBlt copies it to (x,
// y) on the screen.
void putScreenPixel(int x, int y, uint16_t value) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -1, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
  info.bmiColors[0] = 0xF800, info.bmiColors[1] = 0x07E0, info.bmiColors[2] = 0x001F;
  void* bits;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  *static_cast<uint16_t*>(bits) = value;
  HDC memory = CreateCompatibleDC(nullptr), screen = GetDC(nullptr);
  SelectObject(memory, bitmap);
  BitBlt(screen, x, y, 1, 1, memory, 0, 0, SRCCOPY);
  ReleaseDC(nullptr, screen);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

TEST(DisplaySettingsTest, TurningTheScreenSwapsItsSidesAndTellsEveryWindow) {
  DisplayDeviceScope device(rotatableDevice(DMDO_90 | DMDO_270));
  TestWindow window;
  UpdateWindow(window.handle());
  DEVMODEW turn = displayRequest(DM_DISPLAYORIENTATION, DMDO_270);
  ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &turn, nullptr, CDS_RESET, nullptr),
            DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
  // Under CDS_TEST with DM_DISPLAYQUERYORIENTATION the call changes nothing; it fills in the
  // current orientation and the set of orientations the display accepts.
  DEVMODEW query = displayRequest(DM_DISPLAYORIENTATION | DM_DISPLAYQUERYORIENTATION);
  ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &query, nullptr, CDS_TEST, nullptr),
            DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(query.dmDisplayOrientation, DMDO_270);
  EXPECT_EQ(query.dmDisplayQueryOrientation, DMDO_90 | DMDO_270);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, window.handle(), 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_SETTINGCHANGE);

  // The panel never moves: the logical top-left pixel now lies at the end of its first row.
  putScreenPixel(0, 0, 0xBEEF);
  EXPECT_EQ(platform::panelPixel(239, 0), 0xBEEF);
  EXPECT_EQ(platform::captureScreen().at(0, 0), 0xBEEF);
}

TEST(DisplaySettingsTest, RequestsTheDisplayCannotServeAreRefused) {
  DisplayDeviceScope device(rotatableDevice(DMDO_90));
  DEVMODEW mode = displayRequest(DM_DISPLAYORIENTATION, DMDO_180);
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr), DISP_CHANGE_BADMODE);
  // The flags are judged before the mode: the same unservable request with this flag value reports
  // bad flags rather than a bad mode.
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0x4, nullptr), DISP_CHANGE_BADFLAGS);
  mode.dmSize = 188;
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr),
            DISP_CHANGE_BADPARAM);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
}

TEST(ExtEscapeTest, RawFrameBufferDescribesTheLogicalScreenInPanelMemory) {
  DeviceProfile profile;
  profile.display.panelOrientation = 1;  // memory rows run down the screen
  profile.display.escapes = {GETRAWFRAMEBUFFER};
  DisplayDeviceScope device(profile);
  HDC screen = GetDC(nullptr);
  DWORD escape = GETRAWFRAMEBUFFER;
  EXPECT_EQ(ExtEscape(screen, QUERYESCSUPPORT, sizeof escape, &escape, 0, nullptr), 1);
  escape = GETGXINFO;
  EXPECT_EQ(ExtEscape(screen, QUERYESCSUPPORT, sizeof escape, &escape, 0, nullptr), 0);
  GXDeviceInfo gx{};
  EXPECT_EQ(ExtEscape(screen, GETGXINFO, 0, nullptr, sizeof gx, &gx), -1);
  RawFrameBufferInfo info{};
  ASSERT_EQ(ExtEscape(screen, GETRAWFRAMEBUFFER, 0, nullptr, sizeof info, &info), 1);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(info.wFormat, FORMAT_565);
  EXPECT_EQ(info.cxPixels, 240);
  EXPECT_EQ(info.cyPixels, 320);
  EXPECT_EQ(info.cxStride, 640);
  // With the panel turned, one step right on the logical screen is a whole memory row of 320
  // pixels, and one step down is one pixel back. Logical (5, 7) therefore lies 5·640 − 7·2 = 3186
  // bytes past pFramePointer, and the pointer must sit at least 638 bytes into the memory for y up
  // to 319 to stay inside it.
  EXPECT_EQ(info.cyStride, -2);
  auto* frame = static_cast<uint8_t*>(info.pFramePointer);
  *reinterpret_cast<uint16_t*>(frame + 5 * info.cxStride + 7 * info.cyStride) = 0x0F0F;
  EXPECT_EQ(platform::captureScreen().at(5, 7), 0x0F0F);
}

TEST(ExtEscapeTest, GxInfoReportsASidewaysPanelAsLandscape) {
  DeviceProfile profile;
  profile.display.panelOrientation = 1;
  profile.display.escapes = {GETGXINFO};
  DisplayDeviceScope device(profile);
  HDC screen = GetDC(nullptr);
  GXDeviceInfo info{};
  ASSERT_EQ(ExtEscape(screen, GETGXINFO, 0, nullptr, sizeof info, &info), 1);
  ReleaseDC(nullptr, screen);
  EXPECT_TRUE(info.ffFormat & kfLandscape);
  EXPECT_EQ(info.cxWidth, 240u);
  EXPECT_EQ(info.cyHeight, 320u);
  EXPECT_EQ(info.cbStride, 640u);
  // Unlike the raw escape, this pointer and stride address memory in panel order, so element 3 is
  // panel pixel (3, 0).
  static_cast<uint16_t*>(info.pvFrameBuffer)[3] = 0x7777;
  EXPECT_EQ(platform::panelPixel(3, 0), 0x7777);
}

}  // namespace
