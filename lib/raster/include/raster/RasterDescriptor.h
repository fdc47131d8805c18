#pragma once
// Description of a block of pixel memory; copied by value.
#include <cstdint>

class RasterPalette;

struct RasterDescriptor {
  int format = 0;
  int width = 0;
  int height = 0;
  int pitch = 0;      // bytes from one row to the next
  void* pixels = nullptr;
  RasterPalette* palette = nullptr;  // format 5 only
  int extra = 0;      // nonzero when the memory may be drawn into
};

// What the pixels field of a planar YUV 4:2:0 descriptor (format 6) points at.
struct RasterYuvPlanes {
  const uint8_t* y = nullptr;
  const uint8_t* u = nullptr;
  const uint8_t* v = nullptr;
  int yPitch = 0;
  int uvPitch = 0;
};
