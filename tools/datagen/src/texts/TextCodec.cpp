/*
 * Converts between the UTF-8 of the readable sources, code points and the game's record files.
 * decodeUtf8 accepts only one- to three-byte sequences, so every code point it returns fits one
 * UTF-16 unit. encodeRecords uses it to check each line, re-encodes the line with U+0000 as C0 80,
 * and prefixes a big-endian 16-bit length. decodeRecords walks those prefixes back and checks each
 * body with decodeUtf8.
 */
#include "TextCodec.h"

#include <stdexcept>

namespace datagen {

std::optional<std::u32string> decodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // Lead bytes 10xxxxxx and 11110xxx give -1, so stray continuation bytes and four-byte
    // sequences are both rejected.
    int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : -1;
    if (extra < 0 || i + extra >= text.size()) return std::nullopt;
    // For example, C3 A9 takes 0x03 from the lead byte, then (0x03 << 6) | 0x29 gives U+00E9.
    char32_t c = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : (b0 & 0x0F);
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms are rejected, except C0 80: the record form of U+0000.
    const bool overlong = (extra == 1 && c < 0x80 && !(b0 == 0xC0 && c == 0)) ||
                          (extra == 2 && c < 0x800);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

Bytes encodeRecords(const std::vector<std::string>& lines) {
  Bytes out;
  for (const auto& line : lines) {
    const auto chars = decodeUtf8(line);
    if (!chars) throw std::invalid_argument("not UTF-8 within 16 bits: " + line);
    std::string body;
    // encodeUtf8 would write U+0000 as a single zero byte, so it is replaced with C0 80 here.
    for (char32_t c : *chars) body += c == 0 ? std::string("\xC0\x80") : encodeUtf8({&c, 1});
    if (body.size() > 0xFFFF) throw std::invalid_argument("record longer than 65535 bytes");
    // For example, a 300-byte body is prefixed with 01 2C.
    out.push_back(static_cast<std::uint8_t>(body.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(body.size() & 0xFF));
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

std::optional<std::vector<std::string>> decodeRecords(const Bytes& bytes) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < bytes.size();) {
    // Empty input gives an empty list, not nothing; a lone trailing byte counts as a truncated
    // header.
    if (i + 2 > bytes.size()) return std::nullopt;
    const std::size_t length = (std::size_t{bytes[i]} << 8) | bytes[i + 1];
    if (i + 2 + length > bytes.size()) return std::nullopt;
    std::string line(bytes.begin() + static_cast<std::ptrdiff_t>(i + 2),
                     bytes.begin() + static_cast<std::ptrdiff_t>(i + 2 + length));
    if (!decodeUtf8(line)) return std::nullopt;
    lines.push_back(std::move(line));
    i += 2 + length;
  }
  return lines;
}

}  // namespace datagen
