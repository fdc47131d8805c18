/*
 * Converts text between UTF-16 and UTF-8, and compares or lowers text by folding only the ASCII
 * letters. Both directions build their output through the two one-code-point appenders. Bad input
 * becomes U+FFFD, except in toUtf8Exact, which gives no string at all when it meets a lone
 * surrogate.
 */
#include "platform/text.h"

#include <algorithm>

namespace platform::text {

namespace {

template <class Unit>
Unit foldAscii(Unit unit) {
  // Only A to Z change; every other unit, non-ASCII letters included, is compared as it is.
  return unit >= 'A' && unit <= 'Z' ? static_cast<Unit>(unit - 'A' + 'a') : unit;
}

template <class View>
bool equalsFolded(View a, View b) {
  // The four-iterator std::equal gives false when the lengths differ, so no separate size check is
  // needed.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](auto x, auto y) { return foldAscii(x) == foldAscii(y); });
}

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    // Four bytes carry up to 21 bits: 0x1F600 becomes F0 9F 98 80.
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void appendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
  } else {
    // For example, 0x1F600 - 0x10000 = 0xF600, which gives high 0xD800|0x3D = 0xD83D and low
    // 0xDC00|0x200 = 0xDE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (code >> 10));
    out += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

// Joins surrogate pairs; a lone surrogate is written as `loneSurrogate`, or ends the encoding
// (false) when there is none.
bool encodeUtf8(std::u16string_view text, std::string& out, std::optional<char32_t> loneSurrogate) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    bool highSurrogate = code >= 0xD800 && code <= 0xDBFF;
    if (highSurrogate && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Rebuilds the code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++i
      // consumes the low half.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      if (!loneSurrogate) return false;
      code = *loneSurrogate;
    }
    appendUtf8(out, code);
  }
  return true;
}

}  // namespace

std::string toUtf8(std::u16string_view text) {
  std::string out;
  encodeUtf8(text, out, kReplacement);
  return out;
}

std::optional<std::string> toUtf8Exact(std::u16string_view text) {
  std::string out;
  if (!encodeUtf8(text, out, std::nullopt)) return std::nullopt;
  return out;
}

std::u16string fromUtf8(std::string_view text) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    // A continuation byte (0x80 to 0xBF) found where a lead should be gets -1 and becomes one
    // replacement.
    int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // The lead keeps its payload bits: the mask 0x3F >> extra is 0x1F for a two-byte lead, 0x0F
    // for three and 0x07 for four.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    // Every continuation byte must lie inside the text, so a sequence cut off at the end fails.
    bool valid = extra >= 0 && i + extra < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // On failure only the lead byte is skipped, and each following byte is tried again as a lead
    // of its own.
    if (!valid || code > 0x10FFFF) {
      appendUtf16(out, kReplacement);
      ++i;
      continue;
    }
    appendUtf16(out, code);
    i += extra + 1;
  }
  return out;
}

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) { return equalsFolded(a, b); }

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return equalsFolded(a, b); }

bool startsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && equalsFolded(text.substr(0, prefix.size()), prefix);
}

std::u16string toLowerAscii(std::u16string_view text) {
  std::u16string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), foldAscii<char16_t>);
  return lower;
}

bool copyTerminated(std::u16string_view text, char16_t* buffer, size_t capacity) {
  // Text and terminator must both fit: capacity 5 takes at most 4 units, and capacity 0 always
  // fails. Nothing is written on failure.
  if (!buffer || text.size() >= capacity) return false;
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = u'\0';
  return true;
}

}  // namespace platform::text
