/*
 * Owns a raster descriptor and its clip. A surface built from a format allocates its pixels
 * through a reference-counted allocator, while one built from a descriptor only wraps that memory.
 * releaseMemory returns owned pixels and drops the allocator reference, and attach calls it before
 * wrapping new memory.
 */
#include "raster/RasterSurface.h"

#include "FormatTable.h"
#include "raster/RasterLibrary.h"
#include "raster/RasterPixelFormat.h"

namespace {

RasterRect wholeOf(const RasterDescriptor& desc) { return {0, 0, desc.width, desc.height}; }

}  // namespace

RasterSurface::RasterSurface(int format, int width, int height, RasterAllocator* allocator) {
  // extra is 1 for every format except YUV420, which gets 0 and no memory. Both the blit and the
  // solid drawing paths skip a destination whose extra is 0.
  m_desc.extra = 1;
  if (format == RasterFormat::Yuv420) {
    m_desc.extra = 0;
    return;
  }
  adopt(allocator ? allocator : rasterGetDefaultAllocator());
  m_desc.format = format;
  m_desc.width = width;
  m_desc.height = height;
  if (m_allocator) m_allocator->allocate(m_desc);
  m_clip = wholeOf(m_desc);
}

RasterSurface::RasterSurface(const RasterDescriptor& desc) : m_desc(desc), m_clip(wholeOf(desc)) {}

RasterSurface::~RasterSurface() { releaseMemory(); }

void RasterSurface::adopt(RasterAllocator* allocator) {
  m_allocator = allocator;
  if (m_allocator) m_allocator->addRef();
}

void RasterSurface::releaseMemory() {
  if (!m_allocator) return;
  m_allocator->release(m_desc);
  m_allocator->dropRef();
  m_allocator = nullptr;
}

void RasterSurface::attach(const RasterDescriptor& desc) {
  releaseMemory();
  m_desc = desc;
  m_clip = wholeOf(m_desc);
}

const RasterRect& RasterSurface::setClip(const RasterRect& rect) {
  // The requested rectangle is cut to the surface bounds, and that result is what callers get
  // back.
  m_clip = intersect(rect, wholeOf(m_desc));
  return m_clip;
}
