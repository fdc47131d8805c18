#pragma once
// The records drivers and detection share.
#include <cstdint>

#include "display/Display.h"

namespace display {

// How a driver's buffer reaches the screen.
enum BufferKind : int32_t {
  kBufferVisible = 0,  // drawing goes to the visible frame buffer
  kBufferFlipped = 1,  // the driver shows two buffers of its own in turn (contents not kept)
  kBufferCopied = 2,  // a memory buffer copied to the screen; contents kept
};

struct Mode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t pitch = 0;
  int32_t orientation = kOrientationAny;
  int32_t bufferKind = kBufferVisible;
  uint8_t* frameBuffer = nullptr;
};

// Driver kind ids.
enum DriverId : int {
  kGdiDriver = 1,
  kDriverDirect = 2,
  kGapiDriver = 3,
  kStrongArmDriver = 4,
  kXScaleDriver = 5,
  kImageon100Driver = 6,
  kSlowFbDriver = 7,
  kDriverVga = 8,
};

// Owned RGB565 buffer of pitch (2 x width + 3) rounded down to 4, or of the given pitch; null
// when memory runs out.
Buffer* CreateBuffer(int width, int height, int pitch = 0);
void DestroyBuffer(Buffer* buffer);
// A buffer record over memory the caller keeps.
Buffer bufferOver(const Mode& mode);

}  // namespace display
