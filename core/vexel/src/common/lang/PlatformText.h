#pragma once
// Stand-ins for the platform's wide-character C library functions that strings rely on: the
// case functions and the wide-to-multibyte conversion. Both follow the C library's current
// locale, as the platform's do.
#include <optional>
#include <string>
#include <string_view>

namespace tqm::lang::detail {

// towlower/towupper of the unit; surrogate units stay as they are.
char16_t lowerCaseUnit(char16_t unit);
char16_t upperCaseUnit(char16_t unit);

// The text in the locale's multibyte encoding (surrogate pairs joined to one character), or
// nothing when some character has no encoding, as the platform conversion reports an error.
std::optional<std::string> toMultibyte(std::u16string_view text);

}  // namespace tqm::lang::detail
