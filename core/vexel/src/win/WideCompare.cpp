/*
 * Compares UTF-16 text one unit at a time after lowering each unit with lowerCaseUnit. A surrogate
 * pair is therefore folded as two separate units, and text is never compared across different
 * lengths.
 */
#include "win/WideCompare.h"

#include "common/lang/PlatformText.h"

namespace tqm::host {

bool startsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lang::detail::lowerCaseUnit(text[i]) != lang::detail::lowerCaseUnit(prefix[i]))
      return false;
  return true;
}

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // The size check turns the prefix test into a whole-string test, so two empty views are equal.
  return a.size() == b.size() && startsWithIgnoringCase(a, b);
}

}  // namespace tqm::host
