#pragma once
// Shell-style wildcard match of wide texts: "*" any run of units, "?" one unit, "\" escapes
// the next unit.
#include <cstdint>

namespace tqm::lang {

// Makes the backslash an ordinary unit.
inline constexpr int32_t kFnmatchNoEscape = 2;

// 0 when `text` matches `pattern`, 1 when it does not (also when either is null). An escaping
// backslash that ends the pattern stands for itself.
int32_t fnmatch(const char16_t* pattern, const char16_t* text, int32_t flags);

}  // namespace tqm::lang
