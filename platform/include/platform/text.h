#pragma once
// Text conversions at the edge between the platform's UTF-16 and Linux's UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);
// The platform's wide-to-multibyte conversion: nothing when the text holds an unpaired
// surrogate, as the conversion reports an error for a unit it cannot encode.
std::optional<std::string> toUtf8Exact(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);

// Compares without regard to case, as the platform's names (files, modules, registry keys) do.
// Only ASCII letters fold: every name the system uses is ASCII.
bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// `text` begins with `prefix`, case aside.
bool startsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix);
std::u16string toLowerAscii(std::u16string_view text);

// Copies `text` and a terminator into `buffer` of `capacity` units when it fits.
bool copyTerminated(std::u16string_view text, char16_t* buffer, size_t capacity);

}  // namespace platform::text
