/*
 * Builds device profiles for each display path and keyboard device. Each starts from a base that
 * adds the system library, and the path then sets the sides, colour depth, escapes, libraries or
 * memory layout it needs. Two presets also fill LCD controller registers, so that code reading
 * them finds a frame that matches the screen size.
 */
#include "platform/display.h"
#include "platform/display_presets.h"

namespace platform {

namespace {

constexpr DWORD kStrongArmId = 0x6901B119;
constexpr DWORD kXScaleId = 0x69052D06;
constexpr DWORD kLcdEnabled = 1u << 0;
constexpr DWORD kLcdActive = 1u << 7;
constexpr DWORD kXScale16Bit = 4u << 24;
constexpr DWORD kStrongArmFrame = 0xC0000000;
constexpr int kStrongArmPalette = 32;
constexpr int kMediaQFrameOffset = 0x42000;

// Every device has the system library; the default profile may leave it out.
DeviceProfile baseDevice() {
  DeviceProfile device;
  device.libraries.insert(u"coredll.dll");
  return device;
}

DeviceProfile withGxInfo() {
  DeviceProfile device = baseDevice();
  device.display.escapes = {GETGXINFO};
  return device;
}

DeviceProfile strongArm() {
  DeviceProfile device = withGxInfo();
  DisplayHardware& display = device.display;
  // Two bytes a pixel; for example, a width of 240 gives a 480-byte pitch.
  int pitch = device.screenWidth * 2;
  display.processorId = kStrongArmId;
  display.frameBufferPhysical = kStrongArmFrame;
  display.pixelOffset = kStrongArmPalette;
  LcdRegisters& lcd = display.strongArmLcd;
  lcd.lccr0 = kLcdEnabled | kLcdActive;
  lcd.lccr1 = static_cast<DWORD>(device.screenWidth - 16);
  lcd.lccr2 = static_cast<DWORD>(device.screenHeight - 1);
  lcd.dbar1 = kStrongArmFrame;
  // The DMA sits in the rows where a copy may start.
  lcd.dcar1 = kStrongArmFrame + kStrongArmPalette + static_cast<DWORD>((device.screenHeight - 30) * pitch);
  return device;
}

DeviceProfile xscale() {
  DeviceProfile device = withGxInfo();
  int pitch = device.screenWidth * 2;
  device.display.processorId = kXScaleId;
  LcdRegisters& lcd = device.display.xscaleLcd;
  lcd.lccr0 = kLcdEnabled | kLcdActive;
  lcd.lccr1 = static_cast<DWORD>(device.screenWidth - 1);
  lcd.lccr2 = static_cast<DWORD>(device.screenHeight - 1);
  lcd.lccr3 = kXScale16Bit;
  // This holds 25 rows' worth of bytes at this pitch, for example 12000 for a 480-byte pitch.
  lcd.ldcmd0 = static_cast<DWORD>(25 * pitch);
  return device;
}

}  // namespace

DeviceProfile displayPreset(DisplayPath path) {
  DeviceProfile device = baseDevice();
  switch (path) {
    // The other paths keep the profile's default depth; only this one sets 8 bits a pixel.
    case DisplayPath::GdiOnly: device.display.bitsPerPixel = 8; break;
    case DisplayPath::Vga:
      device.screenWidth = 480;
      device.screenHeight = 640;
      device.display.dotsPerInch = 192;
      device.display.escapes = {GETRAWFRAMEBUFFER};
      break;
    case DisplayPath::GapiDram:
      device.libraries.insert(u"gx.dll");
      device.display.dramBuffer = true;
      break;
    case DisplayPath::GapiDirect: device.libraries.insert(u"gx.dll"); break;
    case DisplayPath::DriverDirectDma:
      // Paths that start over from withGxInfo still get the system library, since withGxInfo
      // builds on baseDevice.
      device = withGxInfo();
      device.libraries.insert(u"gxdma.dll");
      device.display.dramBuffer = true;
      break;
    case DisplayPath::DriverDirect: device = withGxInfo(); break;
    case DisplayPath::StrongArm: device = strongArm(); break;
    case DisplayPath::XScale: device = xscale(); break;
    case DisplayPath::Imageon:
      device.oemName = u"Toshiba e740";
      device.libraries.insert(u"corelinklib.dll");
      break;
    case DisplayPath::MediaQ:
      device = withGxInfo();
      // The pixels start this many bytes into the frame memory, which ScreenState sizes as this
      // offset plus pitch times rows.
      device.display.pixelOffset = kMediaQFrameOffset;
      break;
  }
  return device;
}

std::vector<KeyboardDevice> keyboardDevices() {
  std::vector<KeyboardDevice> devices;
  // Each listed OEM name pairs with the PocketPC platform type; the last entry pairs with
  // SmartPhone.
  for (const char16_t* oem :
       {u"Palm Treo 700w", u"Palm Treo Pro", u"MotoQ", u"HERM100", u"O2Zinc", u"O2 Xda Zinc",
        u"SAMSUNG SCH-i760", u"Pocket LOOX", u"HP IPAQ H6340", u"HP IPAQ HW6515",
        u"Qtek S710 Phone", u"KOVS100 Handheld", u"Handheld Reference Board"})
    devices.push_back({oem, u"PocketPC"});
  devices.push_back({u"Linux Handheld", u"SmartPhone"});
  return devices;
}

// Only the OEM name and platform type change; the screen and display stay at their defaults.
DeviceProfile keyboardPreset(const KeyboardDevice& keyboard) {
  DeviceProfile device = baseDevice();
  device.oemName = keyboard.oemName;
  device.platformType = keyboard.platformType;
  return device;
}

}  // namespace platform
