#pragma once
// The C library's case-blind wide comparisons (_wcsicmp, _wcsnicmp), folding as the runtime's
// strings do.
#include <string_view>

namespace tqm::host {

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b);
// `text` begins with `prefix`, case aside.
bool startsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix);

}  // namespace tqm::host
