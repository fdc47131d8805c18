#include "razterizer/microedition/lcdui/ImageBands.h"

#include <algorithm>

#include "razterizer/microedition/lcdui/ImageDecoders.h"
#include "razterizer/microedition/lcdui/ImageFormatDecoders.h"
#include "razterizer/microedition/lcdui/StreamBytes.h"

namespace tqm::microedition::lcdui {

DecodedBands decodeImageBands(io::DInputStream& stream, std::span<const RowRange> ranges,
                              bool readAll) {
  lang::DPtr<io::DbyteArray> kept;
  const std::span<const uint8_t> bytes = bytesOf(stream, kept);
  const auto length = static_cast<int32_t>(bytes.size());
  if (imageFormatOf(bytes.data(), length) == ImageFormat::Png)
    return decodePngBands(bytes.data(), length, false, ranges, readAll);
  DPtr<DImageRaz> whole = decodeImage(bytes.data(), length);
  DecodedBands decoded{whole->getWidth(), whole->getHeight(), {}};
  for (const RowRange& range : ranges) {
    const int32_t top = std::max(range.top, 0);
    const int32_t bottom = std::min(range.bottom, decoded.height);
    DPtr<DImageRaz> band;
    if (bottom > top) {
      band = DImageRaz::createUnfilled(decoded.width, bottom - top,
                                       whole->surface().descriptor().format);
      band->surface().blit(0, -top, &whole->surface(), nullptr, RasterOrientation::Normal);
      band->setTransparent(whole->isTransparent());
    }
    decoded.bands.push_back(band);
  }
  return decoded;
}

}  // namespace tqm::microedition::lcdui
