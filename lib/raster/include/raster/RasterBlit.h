#pragma once
// The transfer block that describes every image transfer, and its dispatcher.
#include <cstdint>

#include "raster/RasterDescriptor.h"
#include "raster/RasterGeometry.h"

class RasterAlphaRuns;

namespace RasterBlitMode {
inline constexpr int Copy = 0;
inline constexpr int AlphaSurface = 1;
inline constexpr int Keyed = 2;
inline constexpr int TintedMask = 3;
inline constexpr int ConstantAlpha = 4;
}  // namespace RasterBlitMode

// Source pixel (sx, sy) of a W x H source lands at (x + dx, y + dy).
namespace RasterOrientation {
inline constexpr int Normal = 0;        // dx = sx,        dy = sy
inline constexpr int Rotate180 = 1;     // dx = W-1-sx,    dy = H-1-sy
inline constexpr int Rotate90 = 2;      // dx = H-1-sy,    dy = sx      (clockwise)
inline constexpr int Rotate270 = 3;     // dx = sy,        dy = W-1-sx
inline constexpr int MirrorX = 4;       // dx = W-1-sx,    dy = sy
inline constexpr int MirrorY = 5;       // dx = sx,        dy = H-1-sy
inline constexpr int AntiDiagonal = 6;  // dx = H-1-sy,    dy = W-1-sx
inline constexpr int Diagonal = 7;      // dx = sy,        dy = sx
inline constexpr int Free = 8;          // rotation by RasterBlitParams::angle about (x, y)
}  // namespace RasterOrientation

inline constexpr uint32_t kRasterNoKey = 0xFFFFFFFF;

struct RasterBlitParams {
  int mode = RasterBlitMode::Copy;
  RasterDescriptor dest;
  int x = 0;
  int y = 0;
  RasterDescriptor source;
  RasterDescriptor alphaSource;  // coverage of mode 1; may describe the source itself
  int useClip = 0;               // 0: the whole destination
  RasterRect clip;
  uint32_t key = kRasterNoKey;   // modes 1 and 4 treat kRasterNoKey as no key
  int orientation = RasterOrientation::Normal;
  int blendChannel = 0;          // mode 3: 0 red, 1 green, 2 blue, 3 alpha
  uint32_t tint = 0;             // mode 3
  int alpha = 255;               // modes 1 and 4
  RasterPalette* palette = nullptr;  // for format 5 sources; null: the source's own
  int columnStep = 0;            // set by rasterBlit
  int rowStep = 0;               // set by rasterBlit
  float angle = 0.0f;            // radians, orientation 8
  // Mode 1 with the source as its own alpha source: the source's runs, made from its present
  // pixels; null, or runs of other pixels, draw without them.
  const RasterAlphaRuns* runs = nullptr;
};

void rasterBlit(RasterBlitParams& params);
