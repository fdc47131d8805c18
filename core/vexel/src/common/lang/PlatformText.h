#pragma once
// Stand-ins for the platform's wide-character C library functions that strings rely on: the
// case functions and the wide-to-multibyte conversion. The host's multibyte encoding is UTF-8
// and case mapping follows Unicode, whatever locale the process was started with.
#include <optional>
#include <string>
#include <string_view>

namespace tqm::lang::detail {

// Unicode lower/upper case of the unit; surrogate units stay as they are.
char16_t lowerCaseUnit(char16_t unit);
char16_t upperCaseUnit(char16_t unit);

// The text in UTF-8 (surrogate pairs joined to one character), or nothing when the text holds
// an unpaired surrogate, as the platform conversion reports an error.
std::optional<std::string> toMultibyte(std::u16string_view text);

}  // namespace tqm::lang::detail
