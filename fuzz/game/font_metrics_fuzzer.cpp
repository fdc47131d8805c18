// Arbitrary bytes as a bitmap font's metrics ("font_0.dat": glyph count, letter spacing, then
// each glyph's characters and signed width) over a small real strip, loaded as the game loads its
// fonts; text is then measured and drawn, clipped and not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "MountedEntries.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/ImageFont.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "graphics_common/microedition/lcdui/DImage.h"
#include "projects/gamelib/gamelib/AssetArchive.h"

using tqm::gamelib::ImageFont;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DGraphics;
using tqm::microedition::lcdui::DImage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzInput(data, 0);  // for the debug lines it silences
  static const std::string strip = plainPng(24, 6, 0xFFFFFFFF);
  MountedEntries archive({{"f/font_0.png", strip},
                          {"f/font_0.dat", std::string(reinterpret_cast<const char*>(data), size)}});
  ImageFont::s_useSystemFont = false;
  ImageFont::loadFonts(nullptr, u"/f/", (size & 1) != 0);
  DPtr<DImage> target = DImage::createImage(40, 12);
  DPtr<DGraphics> graphics = target->getGraphics();
  for (const char16_t* text : {u"AB 09", u"\u00c4\u00df?", u"", u" \uffff"}) {
    ImageFont::drawString(graphics, text, -5, 2, 0);
    ImageFont::drawStringInClip(graphics, text, 30, 0, 0);
    // Measuring a space with no metrics for strip 0 fails as before any load: an exception of
    // the runtime's family, which the game reports as damaged data.
    try {
      ImageFont::stringWidth(text);
    } catch (const tqm::lang::DExceptionBase& e) {
      if (!e.matches(tqm::lang::DExceptionCode::Any)) throw;
    }
  }
  ImageFont::getHeight();
  ImageFont::s_images = nullptr;
  ImageFont::s_charsets = nullptr;
  ImageFont::s_glyphOffsets = nullptr;
  ImageFont::s_glyphWidths = nullptr;
  return 0;
}
