/*
 * Reads each processor's LCD controller registers to learn whether a 16-bit panel is running, and
 * if so its size, palette size and row pitch. strongArmLcd and xscaleLcd probe on their first call
 * and cache the record in a static Probes. Later calls return that same record until
 * resetLcdProbes unmaps any kept registers and clears both records, so the next call probes again.
 * A probe that finds no usable panel unmaps its registers and returns a record with null
 * registers.
 */
#include "LcdProbe.h"

#include <optional>

#include "Hardware.h"
#include "Log.h"

namespace display {

namespace {

constexpr uint64_t kStrongArmLcdAddress = 0xB0100000;
constexpr size_t kStrongArmLcdBytes = 44;
constexpr uint64_t kXScaleLcdAddress = 0x44000000;
constexpr size_t kXScaleLcdBytes = 544;

// Rounds up to a multiple of unit; for example, roundUp(250, 16) gives 256.
int roundUp(int value, int unit) { return (value + unit - 1) / unit * unit; }

bool bit(uint32_t value, int index) { return (value >> index) & 1; }

LcdProbe probeStrongArm() {
  LcdProbe probe;
  auto* registers = reinterpret_cast<volatile uint32_t*>(
      MapPhysical(kStrongArmLcdAddress, kStrongArmLcdBytes, false));
  if (registers) {
    uint32_t control = registers[kStrongArmLccr0];
    int bitsPerPixel = 0, paletteBytes = 0;
    // The palette is read only when control bit 0 is set.
    if (bit(control, 0)) {
      // The first palette entry, at the start of the frame memory, carries the depth.
      uint8_t* palette = MapPhysical(registers[kStrongArmDbar1], 2, false);
      if (palette) {
        // Bits 12 and 13 pick the depth. The value 3 leaves the depth at 0, which the 16-bit test
        // below rejects.
        switch ((*reinterpret_cast<volatile uint16_t*>(palette) >> 12) & 3) {
          case 0: bitsPerPixel = 4, paletteBytes = 32; break;
          case 1: bitsPerPixel = 8, paletteBytes = 512; break;
          case 2: bitsPerPixel = 16, paletteBytes = 32; break;
          default: break;
        }
        UnmapPhysical(palette);
      }
    }
    if (bit(control, 0) && bitsPerPixel == 16 && bit(control, 7)) {
      probe.registers = registers;
      probe.width = static_cast<int>(registers[kStrongArmLccr1] & 0x3FF) + 16;
      probe.height = static_cast<int>(registers[kStrongArmLccr2] & 0x3FF) + 1;
      probe.bitsPerPixel = bitsPerPixel;
      probe.paletteBytes = paletteBytes;
      // Rows are padded to 16 pixels; for example, width 240 at 16 bits gives a pitch of 480
      // bytes.
      probe.pitch = roundUp(probe.width, 16) * bitsPerPixel / 8;
      logLine("StrongARM: found LCD");
      return probe;
    }
    UnmapPhysical(reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(registers)));
  }
  logLine("StrongARM: no LCD detected");
  return probe;
}

LcdProbe probeXScale() {
  static constexpr int kDepths[] = {1, 2, 4, 8, 16};
  static constexpr int kPalettes[] = {8, 8, 32, 512, 0};
  LcdProbe probe;
  auto* registers = reinterpret_cast<volatile uint32_t*>(
      MapPhysical(kXScaleLcdAddress, kXScaleLcdBytes, false));
  if (registers) {
    uint32_t control = registers[kXScaleLccr0];
    // The index comes from bits 24 to 26. Values 5 to 7 are rejected by depth < 5 before kDepths
    // is indexed.
    unsigned depth = (registers[kXScaleLccr3] >> 24) & 7;
    // Only index 4 (16 bits) is accepted, so an accepted XScale probe always has paletteBytes 0.
    if (bit(control, 0) && depth < 5 && kDepths[depth] == 16) {
      probe.registers = registers;
      probe.width = static_cast<int>(registers[kXScaleLccr1] & 0x3FF) + 1;
      probe.height = static_cast<int>(registers[kXScaleLccr2] & 0x3FF) + 1;
      probe.monochrome = bit(control, 1);
      probe.passive = !bit(control, 7);
      probe.bitsPerPixel = kDepths[depth];
      probe.paletteBytes = kPalettes[depth];
      // Wide lines pad rows to 8 pixels instead of 4. For example, width 250 at 16 bits gives
      // pitch 512 on a passive panel and 504 on an active one.
      bool wideLines = (probe.monochrome && bit(control, 9)) ||
                       (probe.passive && (probe.bitsPerPixel == 8 || probe.bitsPerPixel == 16));
      probe.pitch = roundUp(probe.width, wideLines ? 8 : 4) * probe.bitsPerPixel / 8;
      logLine("XScale: found LCD");
      return probe;
    }
    UnmapPhysical(reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(registers)));
  }
  logLine("XScale: no LCD detected");
  return probe;
}

struct Probes {
  std::optional<LcdProbe> strongArm;
  std::optional<LcdProbe> xscale;
};

Probes& probes() {
  static Probes found;
  return found;
}

// Unmaps only a probe that kept its registers, then empties the record so the next accessor probes
// again.
void release(std::optional<LcdProbe>& probe) {
  if (probe && probe->registers)
    UnmapPhysical(reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(probe->registers)));
  probe.reset();
}

}  // namespace

const LcdProbe& strongArmLcd() {
  if (!probes().strongArm) probes().strongArm = probeStrongArm();
  return *probes().strongArm;
}

const LcdProbe& xscaleLcd() {
  if (!probes().xscale) probes().xscale = probeXScale();
  return *probes().xscale;
}

void resetLcdProbes() {
  release(probes().strongArm);
  release(probes().xscale);
}

}  // namespace display
