#pragma once
// A block of pixels with its clip: either owned (made through an allocator) or wrapped.
#include <cstdint>
#include <memory>

#include "raster/RasterAllocator.h"
#include "raster/RasterDescriptor.h"
#include "raster/RasterGeometry.h"

class RasterAlphaRuns;
class RasterPalette;

class RasterSurface {
 public:
  // Owned memory from the allocator (null: the default one). A failed allocation leaves the
  // surface without pixels; format 6 gives an empty surface that cannot be drawn into.
  RasterSurface(int format, int width, int height, RasterAllocator* allocator);
  // Wraps memory that stays the caller's.
  explicit RasterSurface(const RasterDescriptor& desc);
  RasterSurface(const RasterSurface&) = delete;
  RasterSurface& operator=(const RasterSurface&) = delete;
  virtual ~RasterSurface();

  const RasterDescriptor& descriptor() const { return m_desc; }
  const RasterRect& clip() const { return m_clip; }
  RasterAllocator* allocator() const { return m_allocator; }

  // Frees owned memory, then wraps the new memory; the clip becomes the whole surface.
  void attach(const RasterDescriptor& desc);
  // Stores the rectangle cut to the surface and returns it.
  const RasterRect& setClip(const RasterRect& rect);

  // Transfers into this surface, clipped to its clip; a null source draws nothing.
  void blit(int x, int y, const RasterSurface* source, RasterPalette* palette, int orientation);
  // An angle above 0.0001 radians rotates freely about (x, y) instead of the orientation.
  void blitKeyed(int x, int y, const RasterSurface* source, uint32_t key, RasterPalette* palette,
                 int orientation, float angle);
  // A null alphaSource takes the coverage from the source itself.
  void blitAlphaSurface(int x, int y, const RasterSurface* source,
                        const RasterSurface* alphaSource, uint32_t key, int orientation);
  void blitTintedMask(int x, int y, const RasterSurface* mask, uint32_t tint, int blendChannel,
                      int orientation);
  // An ARGB8888 source is blended by its own alpha scaled by `alpha`, faster with its runs
  // (see RasterAlphaRuns); at 255 it draws as blitAlphaSurface with no alpha source does.
  void blitConstantAlpha(int x, int y, const RasterSurface* source, int alpha,
                         RasterPalette* palette, uint32_t key, int orientation,
                         const RasterAlphaRuns* runs = nullptr);

  // Copies; null allocators mean the default one. Null results: the memory was not available.
  std::unique_ptr<RasterSurface> createCompatible(int width, int height,
                                                  RasterAllocator* allocator) const;
  std::unique_ptr<RasterSurface> clone(RasterAllocator* allocator) const;
  // This surface drawn with orientation 1 to 7 (2, 3, 6 and 7 exchange width and height).
  std::unique_ptr<RasterSurface> transformed(int orientation, RasterAllocator* allocator) const;
  // The same in place: needs owned memory; the new block comes from the given allocator or the
  // surface's own and the old one goes back to the surface's. False when nothing changed.
  bool transformInPlace(int orientation, RasterAllocator* allocator);

  // Solid primitives in the colour converted to the surface's format, without blending.
  void fillRect(const RasterRect& rect, uint32_t color);
  void drawHLine(RasterPoint p1, RasterPoint p2, uint32_t color);
  void drawVLine(RasterPoint p1, RasterPoint p2, uint32_t color);
  void drawLine(RasterPoint p1, RasterPoint p2, uint32_t color);
  // Outline of (w + 1) x (h + 1) pixels.
  void drawRect(const RasterRect& rect, uint32_t color);
  // Row y from x1 to x2 - 1.
  void fillSpan(int x1, int x2, int y, uint32_t color);
  void fillTriangle(RasterPoint p1, RasterPoint p2, RasterPoint p3, uint32_t color);
  // Whole degrees, 0 at three o'clock, counter-clockwise positive.
  void fillPie(RasterPoint centre, RasterPoint radii, int startDegrees, int arcDegrees,
               uint32_t color);

 private:
  void adopt(RasterAllocator* allocator);
  void releaseMemory();

  RasterAllocator* m_allocator = nullptr;
  RasterDescriptor m_desc;
  RasterRect m_clip;
};
