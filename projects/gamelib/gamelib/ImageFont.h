#pragma once
// The game's one bitmap font, made of up to ten glyph strips "font_0".."font_9" with metrics
// files of the same name + ".dat". Strips are searched in order, so together they form one
// repertoire. A settings switch replaces all of it with the system font.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "graphics_common/microedition/lcdui/DImage.h"

namespace tqm::gamelib {

using lang::DObjectArrayOf;
using lang::DPtr;
using lang::DString;
using microedition::lcdui::DGraphics;
using microedition::lcdui::DImage;

class GameLib;

class ImageFont {
 public:
  static constexpr int32_t kMaxStrips = 10;

  // Loads strips set + "font_0" to "font_9". Only as many strips are searched as read their
  // metrics completely, so a set numbers its strips from 0 without gaps. A strip's picture or
  // metrics entry that cannot be read fails the load (GameLib::loadImage, loadResource).
  // Nothing happens in system-font mode.
  static void loadFonts(DPtr<GameLib> lib, DPtr<DString> set, bool keepSpacing);
  // The height of strip 0's image.
  static int32_t getHeight();
  // The advance of the text as drawn, that is upper-cased (a sharp s as "SS").
  static int32_t stringWidth(DPtr<DString> text);
  // Draws the text upper-cased, a sharp s as "SS"; never throws. After a glyph the clip is the
  // whole screen.
  static void drawString(DPtr<DGraphics> g, DPtr<DString> text, int32_t x, int32_t y,
                         int32_t anchor);
  // The same inside the caller's clip, which each glyph narrows and which is put back after.
  static void drawStringInClip(DPtr<DGraphics> g, DPtr<DString> text, int32_t x, int32_t y,
                               int32_t anchor);

  static inline DPtr<DObjectArrayOf<DImage>> s_images;
  static inline DPtr<DObjectArrayOf<DString>> s_charsets;
  static inline DPtr<lang::DintArray2d> s_glyphOffsets;  // N + 1 start columns per strip
  static inline DPtr<lang::DbyteArray2d> s_glyphWidths;  // N + 1 signed widths per strip
  static inline int32_t s_fontCount = 0;
  static inline int32_t s_letterSpacing = 0;
  static inline bool s_useSystemFont = false;

 private:
  struct Glyph;
  // The first searched strip that has `unit`, and its index there.
  static bool findGlyph(char16_t unit, Glyph& glyph);
  static int32_t spaceAdvance();
  static int32_t glyphAdvance(const Glyph& glyph);
  static int32_t advanceOf(char16_t unit);
  static int32_t measure(const DPtr<DString>& text);
  static void drawGlyphs(const DPtr<DGraphics>& g, const DPtr<DString>& text, int32_t x,
                         int32_t y, int32_t anchor, bool inCallerClip);
};

}  // namespace tqm::gamelib
