#pragma once
// An int array seen as rows of 0xAARRGGBB pixels for the raster library, after checking that
// every row lies inside the array.
#include <cstdint>

#include "common/lang/DPrimitiveArray.h"
#include "raster/RasterDescriptor.h"

namespace tqm::microedition::lcdui {

// Rows of `width` pixels whose starts lie `pitchBytes` apart from element 0. Sizes below 1
// describe nothing and need no elements; otherwise rows that would reach outside the array
// throw DArrayIndexOutOfBoundsException, reported at `line` of `sourceFile`.
RasterDescriptor argbRowsOf(lang::DintArray& array, int32_t width, int32_t height,
                            int64_t pitchBytes, const char16_t* sourceFile, int32_t line);

}  // namespace tqm::microedition::lcdui
