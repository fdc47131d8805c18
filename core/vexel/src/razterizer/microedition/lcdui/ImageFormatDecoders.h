#pragma once
// The decoder of each format, for ImageDecoders.cpp.
#include <cstdint>

#include "razterizer/microedition/lcdui/DImageRaz.h"
#include "razterizer/microedition/lcdui/ImageBands.h"

namespace tqm::microedition::lcdui {

// keepPalette: a palette PNG as indices (other colour types throw DIOException).
DPtr<DImageRaz> decodePng(const uint8_t* data, int32_t length, bool keepPalette);
// The rows of `ranges` only (see decodeImageBands).
DecodedBands decodePngBands(const uint8_t* data, int32_t length, bool keepPalette,
                            std::span<const RowRange> ranges);
DPtr<DImageRaz> decodeJpeg(const uint8_t* data, int32_t length);

}  // namespace tqm::microedition::lcdui
