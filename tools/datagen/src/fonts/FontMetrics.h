// The bitmap font's metrics file "font_<i>.dat" and text measured the way the game measures it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "DataSet.h"

namespace datagen {

struct Glyph {
  char32_t character;
  int width;  // pixels; glyph j starts at the sum of the widths before it
};

struct FontMetrics {
  int spacing = 0;            // added after every glyph, the space included
  std::vector<Glyph> glyphs;  // glyph 0 is the space: its width is the space's advance
};

// u8 count, s8 spacing, then per glyph a length-prefixed modified-UTF-8 character and an s8
// width. Throws std::invalid_argument when the font cannot be written in that form.
Bytes encodeFontMetrics(const FontMetrics& font);
// Nothing when the bytes are truncated, hold trailing data or an entry is not one character.
std::optional<FontMetrics> decodeFontMetrics(const Bytes& bytes);

// The character drawn for c: drawing upper-cases text with the C runtime's Latin-1 mapping.
char32_t drawnCharacter(char32_t c);
// The capital without its marks of a marked Latin-1 capital; 0 for the others.
char32_t unmarkedCapital(char32_t c);

// Width of text as written (not upper-cased), as the game lays it out: each known glyph and
// each space advances by its width plus spacing; a character the font lacks adds nothing.
int measureText(const FontMetrics& font, std::u32string_view text);
bool hasGlyph(const FontMetrics& font, char32_t c);

}  // namespace datagen
