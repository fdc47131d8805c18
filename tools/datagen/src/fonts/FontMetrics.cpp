/*
 * Converts font metrics to the byte form of the metrics file and back, and holds the character
 * rules that drawing and measuring follow. Encoding checks that every value fits its byte before
 * writing and throws otherwise. Decoding rejects malformed input as a whole rather than returning
 * part of it.
 */
#include "fonts/FontMetrics.h"

#include <algorithm>
#include <stdexcept>

#include "texts/TextCodec.h"

namespace datagen {

Bytes encodeFontMetrics(const FontMetrics& font) {
  if (font.glyphs.size() > 255) throw std::invalid_argument("more than 255 glyphs in one strip");
  if (font.spacing < -128 || font.spacing > 127) throw std::invalid_argument("spacing out of range");
  // The count and the spacing take one byte each. Spacing is stored as two's complement, so -2
  // becomes 0xFE.
  Bytes out{static_cast<std::uint8_t>(font.glyphs.size()), static_cast<std::uint8_t>(font.spacing)};
  for (const auto& glyph : font.glyphs) {
    if (glyph.width < 0 || glyph.width > 127) throw std::invalid_argument("glyph width out of range");
    // Each character goes through encodeRecords. The decoder reads this back as a two-byte
    // big-endian length followed by that many bytes.
    const auto record = encodeRecords({encodeUtf8({&glyph.character, 1})});
    out.insert(out.end(), record.begin(), record.end());
    out.push_back(static_cast<std::uint8_t>(glyph.width));
  }
  return out;
}

std::optional<FontMetrics> decodeFontMetrics(const Bytes& bytes) {
  if (bytes.size() < 2) return std::nullopt;
  FontMetrics font;
  font.spacing = static_cast<std::int8_t>(bytes[1]);
  std::size_t at = 2;
  // bytes[0] is the glyph count. Each entry needs 2 length bytes, the character bytes and 1 width
  // byte, which the bounds checks enforce before any read.
  for (int i = 0; i < bytes[0]; ++i) {
    if (at + 2 > bytes.size()) return std::nullopt;
    const std::size_t length = (std::size_t{bytes[at]} << 8) | bytes[at + 1];
    if (at + 2 + length + 1 > bytes.size()) return std::nullopt;
    const auto chars = decodeUtf8({reinterpret_cast<const char*>(bytes.data() + at + 2), length});
    if (!chars || chars->size() != 1) return std::nullopt;
    font.glyphs.push_back({chars->front(), static_cast<std::int8_t>(bytes[at + 2 + length])});
    at += 2 + length + 1;
  }
  // Bytes left over after the counted glyphs make the whole input invalid.
  if (at != bytes.size()) return std::nullopt;
  return font;
}

char32_t drawnCharacter(char32_t c) {
  const bool asciiLower = c >= U'a' && c <= U'z';
  // Latin-1 lower-case letters from 0xE0 to 0xFE map to capitals by subtracting 0x20; for example,
  // 0xE9 becomes 0xC9. 0xF7 is excluded because it is not a letter, and 0xFF is left as is.
  const bool latinLower = c >= 0xE0 && c <= 0xFE && c != 0xF7;
  return asciiLower || latinLower ? c - 0x20 : c;
}

char32_t unmarkedCapital(char32_t c) {
  if (c >= 0xC0 && c <= 0xC5) return U'A';
  if (c >= 0xC8 && c <= 0xCB) return U'E';
  if (c >= 0xCC && c <= 0xCF) return U'I';
  if (c == 0xD1) return U'N';
  if (c >= 0xD2 && c <= 0xD6) return U'O';
  if (c >= 0xD9 && c <= 0xDC) return U'U';
  if (c == 0xDD) return U'Y';
  return 0;
}

bool hasGlyph(const FontMetrics& font, char32_t c) {
  return std::ranges::any_of(font.glyphs, [c](const Glyph& g) { return g.character == c; });
}

int measureText(const FontMetrics& font, std::u32string_view text) {
  int width = 0;
  for (char32_t c : text) {
    if (c == U' ') {
      // A space always advances by glyph 0's width, whatever character is stored there. An empty
      // font adds nothing for it.
      if (!font.glyphs.empty()) width += font.glyphs.front().width + font.spacing;
      continue;
    }
    // Only an exact match counts. There is no upper-casing here, so lower-case letters add nothing
    // when the font holds only capitals.
    const auto it = std::ranges::find(font.glyphs, c, &Glyph::character);
    if (it != font.glyphs.end()) width += it->width + font.spacing;
  }
  return width;
}

}  // namespace datagen
