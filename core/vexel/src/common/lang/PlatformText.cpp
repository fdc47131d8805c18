#include "common/lang/PlatformText.h"

#include <climits>
#include <cwchar>
#include <cwctype>

namespace tqm::lang::detail {

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char16_t mapUnit(char16_t unit, std::wint_t (*map)(std::wint_t)) {
  if (isSurrogate(unit)) return unit;
  std::wint_t mapped = map(unit);
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

}  // namespace

char16_t lowerCaseUnit(char16_t unit) { return mapUnit(unit, std::towlower); }

char16_t upperCaseUnit(char16_t unit) { return mapUnit(unit, std::towupper); }

std::optional<std::string> toMultibyte(std::u16string_view text) {
  std::string bytes;
  std::mbstate_t state{};
  char encoded[MB_LEN_MAX];
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t character = text[i];
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      character = 0x10000 + ((character - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    size_t count = std::wcrtomb(encoded, static_cast<wchar_t>(character), &state);
    if (count == static_cast<size_t>(-1)) return std::nullopt;
    bytes.append(encoded, count);
  }
  return bytes;
}

}  // namespace tqm::lang::detail
