#pragma once
// The LCD controllers of the two processors the direct drivers know, each probed once per
// process. A probe keeps its register mapping only when it found a usable 16-bit panel.
#include <cstdint>

namespace display {

struct LcdProbe {
  volatile uint32_t* registers = nullptr;  // null: no usable LCD
  int width = 0;
  int height = 0;
  bool monochrome = false;
  bool passive = false;
  int bitsPerPixel = 0;
  int paletteBytes = 0;
  int pitch = 0;
};

// Register word indexes.
inline constexpr int kStrongArmLccr0 = 0x00 / 4;
inline constexpr int kStrongArmDbar1 = 0x10 / 4;
inline constexpr int kStrongArmDcar1 = 0x14 / 4;
inline constexpr int kStrongArmLccr1 = 0x20 / 4;
inline constexpr int kStrongArmLccr2 = 0x24 / 4;
inline constexpr int kXScaleLccr0 = 0x000 / 4;
inline constexpr int kXScaleLccr1 = 0x004 / 4;
inline constexpr int kXScaleLccr2 = 0x008 / 4;
inline constexpr int kXScaleLccr3 = 0x00C / 4;
inline constexpr int kXScaleLdcmd0 = 0x20C / 4;

const LcdProbe& strongArmLcd();
const LcdProbe& xscaleLcd();
void resetLcdProbes();

}  // namespace display
