#pragma once
// The pixel loops of each transfer mode, run over a planned transfer. Unsupported format pairs
// draw nothing.
#include "BlitRun.h"
#include "raster/RasterBlit.h"

void copyLoop(const RasterBlitParams& params, const BlitRun& run);
void keyedLoop(const RasterBlitParams& params, const BlitRun& run);
// Needs run.aux at the alpha source's pixel (srcX, srcY).
void alphaSurfaceLoop(const RasterBlitParams& params, const BlitRun& run);
// The same for an unturned ARGB8888 source that is its own alpha source, with params.runs.
void alphaRunsLoop(const RasterBlitParams& params, const BlitRun& run);
void tintedMaskLoop(const RasterBlitParams& params, const BlitRun& run);
void constantAlphaLoop(const RasterBlitParams& params, const BlitRun& run);
void yuvLoop(const RasterBlitParams& params, const BlitRun& run);
// Orientation 8: plans its own area around the destination point.
void rotateLoop(const RasterBlitParams& params);

// Whether the source is its own alpha source (mode 1).
inline bool isOwnAlpha(const RasterBlitParams& params) {
  return params.alphaSource.pixels == params.source.pixels &&
         params.alphaSource.pitch == params.source.pitch &&
         params.alphaSource.format == params.source.format;
}

// The palette of a format 5 source: the block's, else the source's own.
inline RasterPalette* paletteOf(const RasterBlitParams& params) {
  return params.palette ? params.palette : params.source.palette;
}
