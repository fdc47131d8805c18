/*
 * Draws and measures text with a bitmap font cut into glyph strips, or with the system font when
 * s_useSystemFont is set. loadFonts fills shared static tables for each strip: the strip image,
 * its characters, and each glyph's start column and width. Measuring and drawing both walk the
 * text through forEachDrawnUnit and take each unit from the first strip that lists it, so
 * stringWidth matches what drawString lays out. A glyph is shown by clipping to its cell and
 * drawing the whole strip shifted left by the glyph's start column.
 */
#include "gamelib/ImageFont.h"

#include "common/io/DDataInputStream.h"
#include "common/lang/DStringBuffer.h"
#include "gamelib/GameImage.h"
#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "win/microedition/lcdui/DFont.h"

namespace tqm::gamelib {

using lang::DbyteArray;
using lang::DExceptionBase;
using lang::DintArray;
using microedition::lcdui::DFont;
namespace Code = lang::DExceptionCode;

namespace {

// Anchor bits tested by drawGlyphs. They may be combined, and each bit that is present shifts the
// position.
constexpr int32_t kHCenter = 1;
constexpr int32_t kVCenter = 2;
constexpr int32_t kRight = 8;
constexpr int32_t kBottom = 32;
constexpr int32_t kHalfUp = 64;

// The units drawn for `text`: its capitals, unit by unit, so that a label drawn every frame makes
// no new text; the sharp s, which has no capital in the font, as "SS".
template <class Each>
void forEachDrawnUnit(const DPtr<DString>& text, Each each) {
  for (char16_t unit : text->view()) {
    if (unit == u'\u00DF') {
      each(u'S');
      each(u'S');
    } else {
      each(DString::toUpperCase(unit));
    }
  }
}

}  // namespace

struct ImageFont::Glyph {
  int32_t strip = 0;
  int32_t index = 0;
};

void ImageFont::loadFonts(DPtr<GameLib> /*lib*/, DPtr<DString> set, bool keepSpacing) {
  if (s_useSystemFont) return;
  s_fontCount = 0;
  // Every table is sized for all kMaxStrips strips, but only the first s_fontCount are searched.
  s_images = new DObjectArrayOf<DImage>(kMaxStrips);
  s_charsets = new DObjectArrayOf<DString>(kMaxStrips);
  s_glyphOffsets = new lang::DintArray2d(kMaxStrips);
  s_glyphWidths = new lang::DbyteArray2d(kMaxStrips);
  for (int32_t i = 0; i < kMaxStrips; ++i) {
    DPtr<DString> name = set + u"font_" + i;
    // A strip the data set lacks is not counted; one that cannot be read fails the load.
    s_images[i] = GameLib::loadImage(name);
    DPtr<io::DInputStream> metrics = GameLib::loadResource(name + u".dat");
    DPtr<lang::DStringBuffer> characters = new lang::DStringBuffer();
    try {
      DPtr<io::DDataInputStream> in = new io::DDataInputStream(metrics);
      // The glyph count is an unsigned byte, 0 to 255. The spacing byte after it is read unless
      // the caller keeps the current spacing, so each strip read overwrites it and the last one
      // wins.
      const int32_t count = in->readByte() & 0xFF;
      if (!keepSpacing) s_letterSpacing = in->readByte();
      DPtr<DintArray> offsets = new DintArray(count + 1);
      DPtr<DbyteArray> widths = new DbyteArray(count + 1);
      s_glyphOffsets[i] = offsets;
      s_glyphWidths[i] = widths;
      for (int32_t j = 0; j < count; ++j) {
        characters->append(in->readUTF());
        widths[j] = in->readByte();
        // Start columns are running sums of the widths. Widths 5 and 3 give offsets 0, 5 and 8, so
        // glyph j covers strip columns offsets[j] up to offsets[j] + widths[j].
        offsets[j + 1] = offsets[j] + widths[j];
      }
      in->close();
      ++s_fontCount;
    } catch (const DExceptionBase& e) {
      // A strip whose metrics end early keeps what was read but is not searched.
      if (!e.matches(Code::Any)) throw;
    }
    // Stored even after a failed read, so every strip has a charset entry.
    s_charsets[i] = characters->toString();
  }
}

int32_t ImageFont::getHeight() {
  if (s_useSystemFont) return DFont::getDefaultFont()->getHeight();
  return DPtr<DImage>(s_images[0])->getHeight();
}

bool ImageFont::findGlyph(char16_t unit, Glyph& glyph) {
  for (int32_t strip = 0; strip < s_fontCount; ++strip) {
    // The unit's position in the charset is used as the glyph index, the same j that widths and
    // offsets were filled with.
    const int32_t index = s_charsets[strip]->indexOf(unit);
    if (index < 0) continue;
    glyph = {strip, index};
    return true;
  }
  return false;
}

int32_t ImageFont::spaceAdvance() {
  // The space is never looked up: strip 0's first glyph gives its width.
  return s_glyphWidths[0][0] + s_letterSpacing;
}

int32_t ImageFont::glyphAdvance(const Glyph& glyph) {
  return s_glyphWidths[glyph.strip][glyph.index] + s_letterSpacing;
}

int32_t ImageFont::advanceOf(char16_t unit) {
  if (unit == u' ') return spaceAdvance();
  Glyph glyph;
  // A unit found in no strip adds no width, and drawGlyphs skips it too, so measured and drawn
  // widths agree.
  return findGlyph(unit, glyph) ? glyphAdvance(glyph) : 0;
}

// Upper-cased as drawn, so that callers centre and wrap what is shown.
int32_t ImageFont::measure(const DPtr<DString>& text) {
  int32_t width = 0;
  forEachDrawnUnit(text, [&width](char16_t unit) { width += advanceOf(unit); });
  return width;
}

int32_t ImageFont::stringWidth(DPtr<DString> text) {
  if (s_useSystemFont) return DFont::getDefaultFont()->stringWidth(text);
  return measure(text);
}

void ImageFont::drawString(DPtr<DGraphics> g, DPtr<DString> text, int32_t x, int32_t y,
                           int32_t anchor) {
  drawGlyphs(g, text, x, y, anchor, false);
}

void ImageFont::drawStringInClip(DPtr<DGraphics> g, DPtr<DString> text, int32_t x, int32_t y,
                                 int32_t anchor) {
  drawGlyphs(g, text, x, y, anchor, true);
}

void ImageFont::drawGlyphs(const DPtr<DGraphics>& g, const DPtr<DString>& text, int32_t x,
                           int32_t y, int32_t anchor, bool inCallerClip) {
  try {
    if (s_useSystemFont) {
      g->drawString(text, x, y, anchor);
      return;
    }
    // Example: a width of 40 at x 100 with kHCenter gives x 80, and a height of 12 at y 50 with
    // kBottom gives y 38.
    const int32_t width = measure(text);
    const int32_t height = getHeight();
    if (anchor & kHCenter) x -= width >> 1;
    if (anchor & kRight) x -= width;
    if (anchor & kHalfUp) y -= height >> 1;
    if (anchor & kBottom) y -= height;
    if (anchor & kVCenter) y -= height / 2;
    // Text wholly above or below the screen is skipped. There is no horizontal test, so glyphs off
    // to the side are still clipped and drawn one by one.
    if (y + height < 0 || y >= ScreenCanvas::s_screenHeight) return;
    // This is the clip put back after each glyph: either the whole screen or the caller's clip,
    // saved before any glyph changes it.
    int32_t clipX = 0, clipY = 0;
    int32_t clipW = ScreenCanvas::s_screenWidth, clipH = ScreenCanvas::s_screenHeight;
    if (inCallerClip) {
      clipX = g->getClipX();
      clipY = g->getClipY();
      clipW = g->getClipWidth();
      clipH = g->getClipHeight();
    }
    forEachDrawnUnit(text, [&](char16_t unit) {
      Glyph glyph;
      if (unit == u' ') {
        x += spaceAdvance();
      } else if (findGlyph(unit, glyph)) {
        DPtr<DImage> strip = s_images[glyph.strip];
        // The clip is the glyph's cell, narrowed to the caller's clip when asked. The strip is
        // drawn shifted left by the glyph's start column, so a glyph at column 5 with width 3,
        // drawn at x 100, puts strip columns 5 to 7 at x 100 to 102.
        g->setClip(x, y, s_glyphWidths[glyph.strip][glyph.index], strip->getHeight());
        if (inCallerClip) g->clipRect(clipX, clipY, clipW, clipH);
        g->drawImage(strip, x - s_glyphOffsets[glyph.strip][glyph.index], y, kTopLeft, 0);
        g->setClip(clipX, clipY, clipW, clipH);
        x += glyphAdvance(glyph);
      }
    });
  } catch (const DExceptionBase& e) {
    // Any library exception ends drawing with whatever is already drawn, which is why drawString
    // and drawStringInClip never throw.
    if (!e.matches(Code::Any)) throw;
  }
}

}  // namespace tqm::gamelib
