#pragma once
// A font of a LOGFONTW at its pixel size over a shared FreeType face: cell metrics, hinted
// advances and anti-aliased glyph coverage, with bold and italic made up when the face has no
// file of that style.
#include <cstdint>

#include "face_files.h"
#include "platform/gdi_text.h"

struct FT_FaceRec_;

namespace platform::fonts {

// 8-bit coverage rows of one glyph, placed from the pen position on the baseline.
struct GlyphCoverage {
  int left = 0;  // columns right of the pen
  int top = 0;   // rows above the baseline
  int width = 0;
  int rows = 0;
  int pitch = 0;
  const uint8_t* coverage = nullptr;  // valid until the next glyph is loaded
};

class ScaledFont {
 public:
  explicit ScaledFont(const LOGFONTW& font);

  int ascent() const { return m_ascent; }
  int descent() const { return m_descent; }
  int height() const { return m_ascent + m_descent; }
  int averageWidth() const { return m_averageWidth; }
  int maxWidth() const { return m_maxWidth; }
  bool underlined() const { return m_underlined; }
  // Rows of the underline, inside the cell.
  int underlineTop() const { return m_underlineTop; }
  int underlineRows() const { return m_underlineRows; }

  // 0 when no face is installed or the character cannot be loaded.
  int advance(char16_t code);
  GlyphCoverage glyph(char16_t code);

 private:
  bool load(char16_t code);
  int scaled(long fontUnits) const;

  FT_FaceRec_* m_face = nullptr;
  FaceFile m_file;
  int m_em = 0;
  int m_ascent = 0;
  int m_descent = 0;
  int m_averageWidth = 0;
  int m_maxWidth = 0;
  bool m_underlined = false;
  int m_underlineTop = 0;
  int m_underlineRows = 0;
};

}  // namespace platform::fonts
