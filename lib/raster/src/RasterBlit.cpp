#include "raster/RasterBlit.h"

#include "BlitLoops.h"
#include "FormatTable.h"
#include "SourceSnapshot.h"
#include "raster/RasterAlphaRuns.h"
#include "raster/RasterPixelFormat.h"

namespace {

// Mode 1 reads the alpha source at the source's offset, so it must cover the offset plus the
// visible part, not just the visible size.
bool attachAlphaSource(const RasterDescriptor& alpha, BlitRun& run) {
  if (int64_t{alpha.width} < int64_t{run.srcX} + run.columns ||
      int64_t{alpha.height} < int64_t{run.srcY} + run.rows) {
    return false;
  }
  run.aux = static_cast<const uint8_t*>(alpha.pixels) + run.srcY * ptrdiff_t{alpha.pitch} +
            run.srcX * ptrdiff_t{bytesPerPixel(alpha.format)};
  run.auxPitch = alpha.pitch;
  return true;
}

// The runs serve an unturned draw into RGB565 of the very pixels they were made from (which
// makes them ARGB8888), as their own alpha, when no key can hit an opaque pixel, which the
// runs copy.
bool runsServe(const RasterBlitParams& params) {
  const RasterAlphaRuns* runs = params.runs;
  if (!runs || !runs->madeFrom(params.source)) return false;
  const bool opaqueKey = params.key != kRasterNoKey && params.key >> 24 == 0xFF;
  return isOwnAlpha(params) && !opaqueKey && params.orientation == RasterOrientation::Normal &&
         params.dest.format == RasterFormat::Rgb565;
}

size_t rowBytesOf(int format, int columns) {
  return static_cast<size_t>(columns) * static_cast<size_t>(bytesPerPixel(format));
}

}  // namespace

void rasterBlit(RasterBlitParams& params) {
  if (!params.dest.pixels || !params.dest.extra || !params.source.pixels) return;
  if (params.orientation == RasterOrientation::Free) {
    rotateLoop(params);
    return;
  }
  int mode = params.mode;
  if (mode == RasterBlitMode::AlphaSurface && !params.alphaSource.pixels) {
    mode = RasterBlitMode::Copy;
  }
  BlitRun run;
  if (!planBlit(params, run)) return;
  if (mode == RasterBlitMode::Copy && params.source.format == RasterFormat::Yuv420) {
    yuvLoop(params, run);
    return;
  }
  if (mode == RasterBlitMode::AlphaSurface && !attachAlphaSource(params.alphaSource, run)) return;

  SourceSnapshot source;
  SourceSnapshot alpha;
  if (!source.detach(run.src, run.srcPitch, rowBytesOf(params.source.format, run.columns),
                     run.rows, params.dest)) {
    return;
  }
  if (run.aux && !alpha.detach(run.aux, run.auxPitch,
                               rowBytesOf(params.alphaSource.format, run.columns), run.rows,
                               params.dest)) {
    return;
  }
  switch (mode) {
    case RasterBlitMode::Copy:
      return copyLoop(params, run);
    case RasterBlitMode::AlphaSurface:
      if (runsServe(params)) return alphaRunsLoop(params, run);
      return alphaSurfaceLoop(params, run);
    case RasterBlitMode::Keyed:
      return keyedLoop(params, run);
    case RasterBlitMode::TintedMask:
      return tintedMaskLoop(params, run);
    case RasterBlitMode::ConstantAlpha:
      return constantAlphaLoop(params, run);
    default:
      return;
  }
}
