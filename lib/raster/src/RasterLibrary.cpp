/*
 * Keeps a process-wide default allocator. rasterInit makes the holder, rasterGetDefaultAllocator
 * creates the heap allocator on its first call and takes one reference, and rasterShutdown drops
 * that reference. Without a holder the getter returns null.
 */
#include "raster/RasterLibrary.h"

#include <new>

namespace {

struct DefaultAllocatorHolder {
  RasterAllocator* allocator = nullptr;  // one counted reference, made on first use
};

DefaultAllocatorHolder* g_holder = nullptr;

}  // namespace

void rasterInit() {
  if (!g_holder) g_holder = new (std::nothrow) DefaultAllocatorHolder;
}

void rasterShutdown() {
  if (!g_holder) return;
  if (g_holder->allocator) g_holder->allocator->dropRef();
  delete g_holder;
  g_holder = nullptr;
}

RasterAllocator* rasterGetDefaultAllocator() {
  if (!g_holder) return nullptr;
  if (!g_holder->allocator) {
    g_holder->allocator = new (std::nothrow) RasterHeapAllocator;
    if (g_holder->allocator) g_holder->allocator->addRef();
  }
  return g_holder->allocator;
}
