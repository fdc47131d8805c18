#pragma once
// The screen hardware of a device profile: one RGB565 panel whose memory may lie turned against
// the upright screen, the escapes and libraries that reveal it, and the registers that the
// direct drivers read. The upright screen's sides are DeviceProfile::screenWidth and
// screenHeight.
#include <set>
#include <string>

#include "platform/wintypes.h"

struct LcdRegisters {
  DWORD lccr0 = 0;
  DWORD lccr1 = 0;
  DWORD lccr2 = 0;
  DWORD lccr3 = 0;
  DWORD dbar1 = 0;  // StrongARM: physical address of the palette that precedes the pixels
  DWORD dcar1 = 0;  // StrongARM: where the LCD DMA is now
  DWORD ldcmd0 = 0;  // XScale: LCD DMA command (bit 26 and the length in bits 0-20)
};

struct DisplayHardware {
  // Quarter turns from the upright screen to the panel memory (0-3): 1 means the memory's rows
  // run down the screen's columns, as on a panel mounted on its side.
  int panelOrientation = 0;
  int panelPitch = 0;  // bytes per memory row; 0: two bytes per pixel, no padding
  int bitsPerPixel = 16;  // GetDeviceCaps(BITSPIXEL)
  int dotsPerInch = 96;
  // Display orientations ChangeDisplaySettingsEx accepts, as DMDO_* bits (DMDO_0 is always).
  DWORD rotations = 0x7;
  // ExtEscape codes answered (GETRAWFRAMEBUFFER, GETGXINFO).
  std::set<DWORD> escapes;
  // "module!export" entries removed from the optional libraries, e.g. u"gx.dll!?GXSuspend@@YAHXZ".
  std::set<std::u16string> removedExports;
  // GX and GETGXINFO hand out a memory buffer that GXEndDraw or the DMA copies to the panel.
  bool dramBuffer = false;
  // The frame-buffer pointers handed out have bit 29 set, and whether the address with that bit
  // cleared shows the same memory.
  bool frameBufferBit29 = false;
  bool frameBufferAliased = true;
  // Physical memory: where the frame memory lies, and its statically mapped kernel address
  // (bit 29 clear; the same address with bit 29 set is its uncached alias).
  DWORD frameBufferPhysical = 0xA0000000;
  DWORD frameBufferKernel = 0x8C000000;
  // Bytes of the frame memory in front of the pixels: the StrongARM's palette (its first entry
  // tells the depth), or the part of a graphics chip's memory that precedes its frame.
  int pixelOffset = 0;
  // Main identification register of the processor (coprocessor 15, register 0).
  DWORD processorId = 0x41129200;
  LcdRegisters strongArmLcd;  // at physical 0xB0100000
  LcdRegisters xscaleLcd;  // at physical 0x44000000
  // IsDMAReady answers FALSE this many times after each transfer; -1: never ready again.
  int dmaBusyPolls = 0;
};
