// Arbitrary bytes through the image factory: the general decoder, the palette decoder and the
// frame decoder. Each either throws the runtime's exception or gives images whose pixels can
// all be read back.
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

using namespace tqm::lang;
using tqm::io::DByteArrayInputStream;
using tqm::io::DInputStream;
using tqm::microedition::lcdui::DImage;
using tqm::microedition::lcdui::DImageFactory;
using tqm::microedition::lcdui::DImageFactoryRaz;

namespace {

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
  return 0;
}
