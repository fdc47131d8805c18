// Renders a bitmap font strip: light glyphs with a dark outline, one line height high.
#pragma once

#include <string>

#include "art/Paint.h"
#include "fonts/FontMetrics.h"

namespace datagen {

struct FontStyle {
  int tracking = 0;  // pixels added to the typeface's advance of every glyph but the space
  art::Rgb fillTop{1, 1, 1};
  art::Rgb fillBottom{1, 1, 1};
  art::Rgb outline{0, 0, 0};
};

struct FontStrip {
  FontMetrics metrics;
  art::Surface image;  // glyphs side by side, transparent around them
};

// Glyph 0 is the space; then one glyph per character, each showing the character as the game
// draws it (lower case as its capital, with the capital's width). The size is the largest at
// which every glyph, outline included, fits the height. Text set with the strip advances by the
// typeface's own widths; the space is widened where needed to read as a space. Throws std::runtime_error when the
// typeface cannot be loaded.
FontStrip renderFontStrip(const std::u32string& characters, int height, const FontStyle& style);

// Draws text with the strip the way the game does: upper-cased, glyph by glyph.
void drawWithStrip(cairo_t* cr, const FontStrip& font, std::u32string_view text, double x, double y);

}  // namespace datagen
