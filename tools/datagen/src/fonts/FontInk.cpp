/*
 * Measures where a rendered font strip leaves ink and turns that into spacing figures. glyphGaps
 * walks the strip's cells left to right by the metric widths, and inkColumns finds the inked
 * columns of each cell. spacingOf reduces the gaps of the chosen characters to a worst letter gap
 * and a closest word gap, and spaceReads judges them. The strip must be a 32-bit image surface
 * holding the glyphs side by side in metric order.
 */
#include "fonts/FontInk.h"

#include <algorithm>
#include <climits>

namespace datagen {

std::optional<InkColumns> inkColumns(cairo_surface_t* image, int x, int width, int minAlpha) {
  // The flush makes pending drawing reach the pixel data. Columns are scanned one at a time, and
  // each stops at its first row with enough alpha, which is the top byte of the pixel word.
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const int height = cairo_image_surface_get_height(image);
  std::optional<InkColumns> found;
  for (int column = x; column < x + width; ++column)
    for (int row = 0; row < height; ++row) {
      const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + row * stride + 4 * column);
      if (static_cast<int>(pixel >> 24) < minAlpha) continue;
      if (!found) found = InkColumns{column, column};
      found->last = column;
      break;
    }
  return found;
}

std::vector<std::optional<GlyphGaps>> glyphGaps(const FontMetrics& font, cairo_surface_t* strip) {
  std::vector<std::optional<GlyphGaps>> gaps;
  int left = 0;
  for (const auto& glyph : font.glyphs) {
    const auto ink = inkColumns(strip, left, glyph.width, kVisibleAlpha);
    if (ink)
      gaps.push_back(GlyphGaps{ink->first - left, left + glyph.width + font.spacing - (ink->last + 1)});
    else
      gaps.emplace_back();
    // left advances by the width alone, because the strip stores glyphs back to back without
    // spacing.
    left += glyph.width;
  }
  return gaps;
}

std::optional<Spacing> spacingOf(const FontMetrics& font, const std::vector<std::optional<GlyphGaps>>& gaps,
                                 std::u32string_view characters) {
  int maxLeading = INT_MIN, minLeading = INT_MAX, maxTrailing = INT_MIN, minTrailing = INT_MAX;
  char32_t widestAfter = 0;
  for (char32_t c : characters) {
    const auto it = std::ranges::find(font.glyphs, drawnCharacter(c), &Glyph::character);
    if (it == font.glyphs.end()) continue;
    const auto& gap = gaps[static_cast<std::size_t>(it - font.glyphs.begin())];
    if (!gap) continue;
    maxLeading = std::max(maxLeading, gap->leading);
    minLeading = std::min(minLeading, gap->leading);
    minTrailing = std::min(minTrailing, gap->trailing);
    if (gap->trailing > maxTrailing) {
      maxTrailing = gap->trailing;
      widestAfter = it->character;
    }
  }
  // The first inked glyph found sets widestAfter, so a value of 0 here means none of the
  // characters had ink.
  if (!widestAfter) return std::nullopt;
  const int space = measureText(font, U" ");
  // The widest letter gap pairs the largest trailing gap with the largest leading gap. The
  // narrowest word gap pairs the smallest of each around the space's advance, which measureText
  // returns with spacing included.
  return Spacing{maxTrailing + maxLeading, minTrailing + space + minLeading, widestAfter};
}

bool spaceReads(const Spacing& spacing) {
  // A letter gap of 0 or less counts as 1. For example, a widest letter gap of 0 needs a word gap
  // of at least 2.
  return spacing.narrowestWordGap >= 2 * std::max(spacing.widestLetterGap, 1);
}

}  // namespace datagen
