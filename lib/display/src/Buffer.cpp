/*
 * Creates and frees RGB565 buffers; bufferOver wraps a mode's frame buffer without owning it, so
 * DestroyBuffer leaves that memory alone.
 */
#include <cstddef>
#include <new>

#include "Records.h"

namespace display {

Buffer* CreateBuffer(int width, int height, int pitch) {
  if (width <= 0 || height <= 0) return nullptr;
  // The default pitch is two bytes per pixel rounded up to a multiple of four: width 5 gives 10,
  // then 12.
  if (pitch <= 0) pitch = (2 * width + 3) & ~3;
  auto* pixels = new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * height]();
  if (!pixels) return nullptr;
  auto* buffer = new (std::nothrow) Buffer{width, height, pitch, pixels, true};
  if (!buffer) delete[] pixels;
  return buffer;
}

void DestroyBuffer(Buffer* buffer) {
  if (!buffer) return;
  if (buffer->ownsMemory) delete[] buffer->pixels;
  delete buffer;
}

Buffer bufferOver(const Mode& mode) {
  return {mode.width, mode.height, mode.pitch, mode.frameBuffer, false};
}

}  // namespace display
