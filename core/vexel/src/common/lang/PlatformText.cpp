#include "common/lang/PlatformText.h"

#include <locale.h>

#include <cwctype>

namespace tqm::lang::detail {

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The C library's Unicode character classes, independent of the process locale. Falls back to
// the "C" locale (ASCII only) where C.UTF-8 is missing.
locale_t unicodeLocale() {
  static const locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return locale;
}

char16_t mapUnit(char16_t unit, wint_t (*map)(wint_t, locale_t)) {
  if (isSurrogate(unit)) return unit;
  wint_t mapped = map(unit, unicodeLocale());
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

void appendUtf8(std::string& bytes, char32_t c) {
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char16_t lowerCaseUnit(char16_t unit) { return mapUnit(unit, towlower_l); }

char16_t upperCaseUnit(char16_t unit) { return mapUnit(unit, towupper_l); }

std::optional<std::string> toMultibyte(std::u16string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t character = text[i];
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      character = 0x10000 + ((character - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (isSurrogate(text[i])) {
      return std::nullopt;
    }
    appendUtf8(bytes, character);
  }
  return bytes;
}

}  // namespace tqm::lang::detail
