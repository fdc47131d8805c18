// Arbitrary mark-up laid out and painted at an arbitrary width, alignment, line spacing and
// height limit, with text, image, font and self-referring tokens to refer to. A source either
// throws one of the parser's exceptions or lays out and paints.
#include <cstddef>
#include <cstdint>

#include "common/lang/DExceptionBase.h"
#include "FuzzInput.h"
#include "guilib/GUIText.h"
#include "projects/guilib/guilib/ToolkitProgram.h"

using namespace tqm;
using guilib::GUIEngine;
using lang::DPtr;
using lang::DString;
using microedition::lcdui::DImage;

namespace {

DPtr<DImage> s_screen;
DPtr<microedition::lcdui::DGraphics> s_graphics;

void setUp() {
  const DPtr<guilib::GUIFont> font = guilib::testing::setUpToolkitProgram();
  DPtr<GUIEngine> engine = GUIEngine::getInstance();
  engine->tokens = new util::DHashtable(11, 75);
  engine->tokens->put(DPtr<DString>(u"t"), DPtr<DString>(u"a <token token=t> b"));
  engine->tokens->put(DPtr<DString>(u"u"), DPtr<DString>(u"<p>c <token token=v></p>"));
  engine->tokens->put(DPtr<DString>(u"v"), DPtr<DString>(u"<token token=u>"));
  engine->tokens->put(DPtr<DString>(u"img"), DImage::createImage(13, 7));
  engine->tokens->put(DPtr<DString>(u"pic"), DImage::createImage(20, 15));
  engine->tokens->put(DPtr<DString>(u"f"), font);
  engine->tokens->put(DPtr<DString>(u"bmp"), DPtr<lang::DObject>(new guilib::ImageFontRef()));
  s_screen = DImage::createImage(240, 320);
  s_graphics = s_screen->getGraphics();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  fuzzInput(data, 0);  // silences the debug lines of the expected exceptions
  if (size < 4) return 0;
  const int32_t width = data[0] | (data[1] & 1) << 8;
  const uint8_t options = data[2];
  const int32_t maxHeight = data[3] > 200 ? -1 : data[3];
  // One unit per byte keeps the mark-up characters one byte long.
  std::u16string units(data + 4, data + size);
  DPtr<guilib::GUIText> text = new guilib::GUIText();
  text->alignment = options & 15;
  text->newlineBreaks = (options & 16) != 0;
  text->lineSpacing = (options >> 5) & 3;
  text->maxHeight = maxHeight;
  if (options & 128) text->setToken(u"own", DPtr<DString>(u"<token token=own>x"));
  text->setText(new DString(units.data(), static_cast<int32_t>(units.size())));
  try {
    const int32_t height = text->getHeight(width);
    if (height < 0) __builtin_trap();
    text->getEndPosition(0, 0, width, height);
    s_graphics->setClip(0, 0, 240, 320);
    text->paint(s_graphics, 3, 2, width, guilib::clampToInt(int64_t{height} + 10));
  } catch (const lang::DExceptionBase& e) {
    const int32_t code = e.getCode();
    if (code != lang::DExceptionCode::StringIndexOutOfBounds &&
        code != lang::DExceptionCode::NumberFormat)
      throw;
  }
  return 0;
}
