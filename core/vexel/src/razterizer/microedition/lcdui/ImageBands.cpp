/*
 * Decodes only the requested row bands of a picture. PNG goes to a band-aware decoder; every other
 * format is decoded whole, and each range is copied out as its own image.
 */
#include "razterizer/microedition/lcdui/ImageBands.h"

#include <algorithm>

#include "razterizer/microedition/lcdui/ImageDecoders.h"
#include "razterizer/microedition/lcdui/ImageFormatDecoders.h"
#include "razterizer/microedition/lcdui/StreamBytes.h"

namespace tqm::microedition::lcdui {

lang::DPtr<DImageRaz> copyOfRows(DImageRaz& image, int32_t top, int32_t bottom) {
  DPtr<DImageRaz> rows = DImageRaz::createUnfilled(image.getWidth(), bottom - top,
                                                   image.surface().descriptor().format);
  // Drawing at -top lands source row top on row 0, and the band's height of bottom - top clips
  // everything below.
  rows->surface().blit(0, -top, &image.surface(), nullptr, RasterOrientation::Normal);
  rows->setTransparent(image.isTransparent());
  return rows;
}

DecodedBands decodeImageBands(io::DInputStream& stream, std::span<const RowRange> ranges) {
  lang::DPtr<io::DbyteArray> kept;
  const std::span<const uint8_t> bytes = bytesOf(stream, kept);
  const auto length = static_cast<int32_t>(bytes.size());
  // Only PNG is decoded band by band; the other formats fall through to a full decode.
  if (imageFormatOf(bytes.data(), length) == ImageFormat::Png)
    return decodePngBands(bytes.data(), length, false, ranges);
  DPtr<DImageRaz> whole = decodeImage(bytes.data(), length);
  DecodedBands decoded{whole->getWidth(), whole->getHeight(), {}};
  for (const RowRange& range : ranges) {
    // Ranges are clamped to the picture; at height 10, {-5, 20} becomes rows 0 to 10, while {12,
    // 15} is empty and yields null.
    const int32_t top = std::max(range.top, 0);
    const int32_t bottom = std::min(range.bottom, decoded.height);
    decoded.bands.push_back(bottom > top ? copyOfRows(*whole, top, bottom) : nullptr);
  }
  return decoded;
}

}  // namespace tqm::microedition::lcdui
