#pragma once
// System fonts (face, style, size) over the platform's text output. A font is made once per
// face name, style and pixel height and kept in a process-wide cache; each UTF-16 unit is
// rendered by the platform once into a coverage mask, so text is afterwards measured by a
// table look-up and drawn by the raster library alone.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/lang/DString.h"
#include "common/util/DHashtable.h"
#include "platform/gdi_text.h"
#include "win/microedition/lcdui/DCharMask.h"

namespace tqm::microedition::lcdui {

using lang::DPtr;
using lang::DString;

class DGraphics;

namespace FontStyle {
inline constexpr int32_t PLAIN = 0;
inline constexpr int32_t BOLD = 1;
inline constexpr int32_t ITALIC = 2;
inline constexpr int32_t UNDERLINED = 4;
}  // namespace FontStyle

namespace FontFace {
inline constexpr int32_t SYSTEM = 0;
inline constexpr int32_t MONOSPACE = 32;
inline constexpr int32_t PROPORTIONAL = 64;
}  // namespace FontFace

class DFont : public lang::DObject {
 public:
  // The cached font of the face, style and size (see FontSizes.h); its face becomes `face`.
  static DPtr<DFont> getFont(int32_t face, int32_t style, int32_t size, int32_t sizeMode);
  // The small plain system font, made on first use.
  static DPtr<DFont> getDefaultFont();
  // Forgets every font and the default one (the engine's teardown).
  static void releaseAll();

  int32_t stringWidth(DPtr<DString> text);
  int32_t charWidth(int32_t code);
  int32_t getHeight() const { return m_height; }
  int32_t getAscent() const { return m_ascent; }
  int32_t getDescent() const { return m_descent; }
  int32_t getStyle() const { return m_style; }
  // The face of the latest getFont that returned this font; -1 before.
  int32_t getFace() const { return m_face; }
  DPtr<DString> getFaceName() const { return m_faceName; }
  // Rendered on first use.
  DPtr<DCharMask> getCharMask(int32_t code);
  // Paints the unit's mask in the context's colour at surface position (x, y) and returns its
  // advance; any context but a DGraphicsRaz gets nothing drawn and 0.
  int32_t drawChar(DPtr<DGraphics> g, int32_t code, int32_t x, int32_t y);

 private:
  DFont(DPtr<DString> faceName, int32_t style, int32_t pixelHeight);

  LOGFONTW logFont(int32_t height, BYTE outPrecision) const;

  int32_t m_style;
  int32_t m_face = -1;
  int32_t m_height = 0;
  int32_t m_ascent = 0;
  int32_t m_descent = 0;
  DPtr<util::DHashtable> m_glyphs;
  DPtr<DString> m_faceName;
};

}  // namespace tqm::microedition::lcdui
