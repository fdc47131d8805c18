#include "common/lang/PlatformText.h"

#include <locale.h>

#include <cwctype>

#include "platform/text.h"

namespace tqm::lang::detail {

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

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

}  // namespace

char16_t lowerCaseUnit(char16_t unit) { return mapUnit(unit, towlower_l); }

char16_t upperCaseUnit(char16_t unit) { return mapUnit(unit, towupper_l); }

std::optional<std::string> toMultibyte(std::u16string_view text) {
  return platform::text::toUtf8Exact(text);
}

}  // namespace tqm::lang::detail
