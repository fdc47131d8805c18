// The transfer operations and copies of RasterSurface: each fills one transfer block.
#include <new>

#include "BlitRun.h"
#include "FormatTable.h"
#include "raster/RasterBlit.h"
#include "raster/RasterPalette.h"
#include "raster/RasterPixelFormat.h"
#include "raster/RasterSurface.h"

namespace {

// Free rotation starts above this angle, so that rounding noise keeps a plain keyed draw.
constexpr float kMinRotation = 0.0001f;

// Every field given once: clearing the whole block first and then filling it costs more than a
// small copy does.
RasterBlitParams transfer(int mode, const RasterDescriptor& dest, const RasterRect& clip, int x,
                          int y, const RasterDescriptor& source, int orientation) {
  // Designated initializers must follow the order in which RasterBlitParams declares its fields.
  // The defaults are: clip on, no key, alpha 255, and no palette, runs or rotation.
  return {.mode = mode,
          .dest = dest,
          .x = x,
          .y = y,
          .source = source,
          .alphaSource = {},
          .useClip = 1,
          .clip = clip,
          .key = kRasterNoKey,
          .orientation = orientation,
          .blendChannel = 0,
          .tint = 0,
          .alpha = 255,
          .palette = nullptr,
          .columnStep = 0,
          .rowStep = 0,
          .angle = 0.0f,
          .runs = nullptr};
}

// Whole-surface copy into fresh memory, ignoring clips.
void copyWhole(const RasterDescriptor& from, const RasterDescriptor& to, int orientation) {
  // The clip is empty and turned off. extra is forced to 1 because rasterBlit skips any
  // destination whose extra is 0, such as a freshly allocated descriptor that does not set it.
  RasterBlitParams params = transfer(RasterBlitMode::Copy, to, {}, 0, 0, from, orientation);
  params.dest.extra = 1;
  params.useClip = 0;
  rasterBlit(params);
}

// Oriented copies exist for 1-, 2- and 4-byte pixels; the identity copy for any stored format.
bool canOrient(int format, int orientation) {
  // Orientations 0 to 7 are accepted. Formats that are not 1, 2 or 4 bytes per pixel allow only
  // orientation 0, and a size of 0 is never accepted.
  const int bytes = bytesPerPixel(format);
  const bool pixelSized = bytes == 1 || bytes == 2 || bytes == 4;
  return orientation >= 0 && orientation <= 7 && (pixelSized || (bytes && orientation == 0));
}

}  // namespace

void RasterSurface::blit(int x, int y, const RasterSurface* source, RasterPalette* palette,
                         int orientation) {
  // A null source draws nothing.
  if (!source) return;
  RasterBlitParams params =
      transfer(RasterBlitMode::Copy, m_desc, m_clip, x, y, source->m_desc, orientation);
  params.palette = palette;
  rasterBlit(params);
}

void RasterSurface::blitKeyed(int x, int y, const RasterSurface* source, uint32_t key,
                              RasterPalette* palette, int orientation, float angle) {
  if (!source) return;
  RasterBlitParams params =
      transfer(RasterBlitMode::Keyed, m_desc, m_clip, x, y, source->m_desc, orientation);
  params.key = key;
  params.palette = palette;
  // Only an angle above the threshold switches to free rotation. Zero, tiny and negative angles
  // keep the given orientation.
  if (angle > kMinRotation) {
    params.orientation = RasterOrientation::Free;
    params.angle = angle;
  }
  rasterBlit(params);
}

void RasterSurface::blitAlphaSurface(int x, int y, const RasterSurface* source,
                                     const RasterSurface* alphaSource, uint32_t key,
                                     int orientation) {
  if (!source) return;
  RasterBlitParams params =
      transfer(RasterBlitMode::AlphaSurface, m_desc, m_clip, x, y, source->m_desc, orientation);
  // Without a separate alpha surface, the source's own pixels supply the alpha.
  params.alphaSource = alphaSource ? alphaSource->m_desc : source->m_desc;
  params.key = key;
  rasterBlit(params);
}

void RasterSurface::blitTintedMask(int x, int y, const RasterSurface* mask, uint32_t tint,
                                   int blendChannel, int orientation) {
  if (!mask) return;
  RasterBlitParams params =
      transfer(RasterBlitMode::TintedMask, m_desc, m_clip, x, y, mask->m_desc, orientation);
  params.tint = tint;
  params.blendChannel = blendChannel;
  rasterBlit(params);
}

void RasterSurface::blitConstantAlpha(int x, int y, const RasterSurface* source, int alpha,
                                      RasterPalette* palette, uint32_t key, int orientation,
                                      const RasterAlphaRuns* runs) {
  if (!source) return;
  // ARGB8888 sources carry their own alpha, so they take the alpha-surface path with themselves as
  // the alpha source; that is the only path where runs can be used. Other formats use the constant
  // alpha.
  const bool ownAlpha = source->m_desc.format == RasterFormat::Argb8888;
  RasterBlitParams params =
      transfer(ownAlpha ? RasterBlitMode::AlphaSurface : RasterBlitMode::ConstantAlpha, m_desc,
               m_clip, x, y, source->m_desc, orientation);
  if (ownAlpha) params.alphaSource = source->m_desc;
  params.alpha = alpha;
  params.palette = palette;
  params.key = key;
  params.runs = runs;
  rasterBlit(params);
}

std::unique_ptr<RasterSurface> RasterSurface::createCompatible(int width, int height,
                                                               RasterAllocator* allocator) const {
  std::unique_ptr<RasterSurface> surface(
      new (std::nothrow) RasterSurface(m_desc.format, width, height, allocator));
  // A surface whose descriptor has no pixels after construction is discarded, and null is
  // returned.
  if (!surface || !surface->m_desc.pixels) return nullptr;
  return surface;
}

std::unique_ptr<RasterSurface> RasterSurface::clone(RasterAllocator* allocator) const {
  return transformed(RasterOrientation::Normal, allocator);
}

std::unique_ptr<RasterSurface> RasterSurface::transformed(int orientation,
                                                          RasterAllocator* allocator) const {
  if (!canOrient(m_desc.format, orientation)) return nullptr;
  // Orientations that swap axes produce a surface with width and height exchanged.
  const bool swap = orientationSwapsAxes(orientation);
  auto result = createCompatible(swap ? m_desc.height : m_desc.width,
                                 swap ? m_desc.width : m_desc.height, allocator);
  if (result) copyWhole(m_desc, result->m_desc, orientation);
  return result;
}

bool RasterSurface::transformInPlace(int orientation, RasterAllocator* allocator) {
  // Only memory that came from an allocator can be replaced; a surface that merely wraps a
  // descriptor returns false.
  if (!m_allocator || !canOrient(m_desc.format, orientation)) return false;
  RasterAllocator* target = allocator ? allocator : m_allocator;
  const bool swap = orientationSwapsAxes(orientation);
  RasterDescriptor next;
  next.format = m_desc.format;
  next.width = swap ? m_desc.height : m_desc.width;
  next.height = swap ? m_desc.width : m_desc.height;
  next.extra = m_desc.extra;
  // If allocation fails, the surface is left unchanged.
  if (!target->allocate(next)) return false;
  // The copy must come before releaseMemory, because the old block is the source.
  copyWhole(m_desc, next, orientation);
  // Palette colours carry over only when both descriptors have a palette.
  if (next.palette && m_desc.palette) next.palette->assign(*m_desc.palette);

  // The old block goes back where it came from; the surface keeps the new block's allocator.
  target->addRef();
  releaseMemory();
  m_allocator = target;
  m_desc = next;
  // The clip resets to the whole new surface, dropping any earlier clip.
  m_clip = {0, 0, m_desc.width, m_desc.height};
  return true;
}
