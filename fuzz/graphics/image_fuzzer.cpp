// Arbitrary bytes through the image factory: the general decoder, the palette decoder, the
// frame decoder and the decoder of row bands. Each either throws the runtime's exception or gives images whose pixels can
// all be read back. Inputs whose header declares a large picture are skipped: decoding and
// reading back megapixels costs a second an input and finds nothing that small pictures do not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/io/DByteArrayInputStream.h"
#include "common/lang/DDebug.h"
#include "common/lang/DExceptionBase.h"
#include "common/lang/DObjectArray.h"
#include "graphics_common/microedition/lcdui/DImageFactory.h"
#include "platform/gdi_text.h"
#include "raster/RasterLibrary.h"
#include "razterizer/microedition/lcdui/DImageFactoryRaz.h"
#include "razterizer/microedition/lcdui/ImageBands.h"

using namespace tqm::lang;
using tqm::io::DByteArrayInputStream;
using tqm::io::DInputStream;
using tqm::microedition::lcdui::DImage;
using tqm::microedition::lcdui::DImageFactory;
using tqm::microedition::lcdui::DImageFactoryRaz;
using tqm::microedition::lcdui::DImageRaz;
using tqm::microedition::lcdui::RowRange;
using tqm::microedition::lcdui::decodeImageBands;

namespace {

constexpr uint64_t kMaxDeclaredArea = 256 * 256;

uint32_t bigEndian(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
  return value;
}

// The picture area a PNG, GIF or JPEG header declares; 0 when none is found.
uint64_t declaredArea(const uint8_t* data, size_t size) {
  if (size >= 24 && data[0] == 0x89 && data[1] == 'P')  // IHDR: width and height, big-endian
    return uint64_t{bigEndian(data + 16, 4)} * bigEndian(data + 20, 4);
  if (size >= 10 && data[0] == 'G' && data[1] == 'I')  // logical screen, little-endian
    return static_cast<uint64_t>(data[6] | data[7] << 8) * static_cast<uint64_t>(data[8] | data[9] << 8);
  // JPEG: walk the segments to the first frame header (SOF0-15 less DHT, JPG and DAC).
  for (size_t at = 2; at + 9 <= size && data[at] == 0xFF;) {
    const uint8_t marker = data[at + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return uint64_t{bigEndian(data + at + 5, 2)} * bigEndian(data + at + 7, 2);
    at += 2 + bigEndian(data + at + 2, 2);
  }
  return 0;
}

void setUp() {
  setDebugSink([](std::u16string_view) {});
  rasterInit();
  platform::pinFontFace(u"DejaVu Sans");
  DImageFactoryRaz::install();
}

// Reads every pixel, so that a wrong size or pitch shows as a memory error.
void readBack(const DPtr<DImage>& image) {
  if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return;
  DPtr<DintArray> row = new DintArray(image->getWidth());
  for (int32_t y = 0; y < image->getHeight(); ++y)
    image->getRGB(row, 0, image->getWidth(), 0, y, image->getWidth(), 1);
}

template <class Decode>
void attempt(Decode decode) {
  try {
    decode();
  } catch (const DExceptionBase&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  if (declaredArea(data, size) > kMaxDeclaredArea) return 0;
  DImageFactory& factory = DImageFactory::instance();
  DPtr<DbyteArray> bytes = new DbyteArray(static_cast<int32_t>(size));
  for (size_t i = 0; i < size; ++i) bytes->data[i] = static_cast<int8_t>(data[i]);

  attempt([&] { readBack(factory.createImage(bytes->data, bytes->length)); });
  attempt([&] {
    readBack(factory.createImage(DPtr<DInputStream>(new DByteArrayInputStream(bytes)), 0, true));
  });
  attempt([&] {
    DPtr<DObjectArray> frames =
        factory.createImages(DPtr<DInputStream>(new DByteArrayInputStream(bytes)), 0);
    for (int32_t i = 0; i < frames->length; ++i)
      readBack(static_cast<DImage*>(frames->data[i].get()));
  });
  attempt([&] {
    // Two bands where the input's size puts them; the read stops after them.
    const auto at = static_cast<int32_t>(size % 7);
    const RowRange ranges[] = {{1, 3}, {at + 3, at + 6}};
    DByteArrayInputStream stream(bytes);
    for (const DPtr<DImageRaz>& band : decodeImageBands(stream, ranges).bands)
      readBack(band);
  });
  return 0;
}
