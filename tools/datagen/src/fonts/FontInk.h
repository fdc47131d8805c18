// Where a font strip's glyphs leave ink, and the gaps that follow from it when text is set: the
// gap between two letters and the gap a space leaves between two words.
#pragma once

#include <cairo.h>

#include <optional>
#include <string_view>
#include <vector>

#include "fonts/FontMetrics.h"

namespace datagen {

// Alpha from which a pixel counts as seen.
inline constexpr int kVisibleAlpha = 128;

struct InkColumns {
  int first;
  int last;
};

// The first and last column of [x, x + width) holding a pixel with at least minAlpha; nothing
// for a blank range.
std::optional<InkColumns> inkColumns(cairo_surface_t* image, int x, int width, int minAlpha);

// Blank columns a glyph leaves before its ink and after it up to the next glyph's place (the
// advance, spacing included); negative where ink reaches into the neighbour's place.
struct GlyphGaps {
  int leading;
  int trailing;
};

// Per glyph of the strip; nothing for a blank glyph (the space).
std::vector<std::optional<GlyphGaps>> glyphGaps(const FontMetrics& font, cairo_surface_t* strip);

struct Spacing {
  int widestLetterGap;   // between two letters, at the worst pair
  int narrowestWordGap;  // across a space, at the closest pair
  char32_t widestAfter;  // the letter whose trailing gap is the widest
};

// Over the glyphs of `characters` that have ink (drawn as the game draws them); nothing when
// none has.
std::optional<Spacing> spacingOf(const FontMetrics& font, const std::vector<std::optional<GlyphGaps>>& gaps,
                                 std::u32string_view characters);

// A space reads as one when the word gap is at least twice the widest letter gap (taken as at
// least one pixel).
bool spaceReads(const Spacing& spacing);

}  // namespace datagen
