#pragma once
// Start and end of the raster library and its default allocator.
#include "raster/RasterAllocator.h"

// Idempotent.
void rasterInit();
// Drops the library's reference to the default allocator; surfaces still using it keep it alive.
void rasterShutdown();
// Made on first use; null outside rasterInit .. rasterShutdown.
RasterAllocator* rasterGetDefaultAllocator();
