#include "common/lang/Wildcard.h"

namespace tqm::lang {

namespace {

bool matches(const char16_t* pattern, const char16_t* text, bool escaping);

// The unit a pattern position stands for: the unit after an escaping backslash, or the
// unit itself (a backslash that ends the pattern stands for itself).
const char16_t* literalAt(const char16_t* pattern, bool escaping) {
  return escaping && pattern[0] == u'\\' && pattern[1] ? pattern + 1 : pattern;
}

// `pattern` is just past a "*".
bool matchesAfterStar(const char16_t* pattern, const char16_t* text, bool escaping) {
  for (; *pattern == u'*' || *pattern == u'?'; ++pattern) {
    if (*pattern == u'?') {
      if (!*text) return false;
      ++text;
    }
  }
  if (!*pattern) return true;
  const char16_t wanted = *literalAt(pattern, escaping);
  for (; *text; ++text)
    if (*text == wanted && matches(pattern, text, escaping)) return true;
  return false;
}

bool matches(const char16_t* pattern, const char16_t* text, bool escaping) {
  while (*pattern) {
    if (*pattern == u'*') return matchesAfterStar(pattern + 1, text, escaping);
    if (*pattern == u'?') {
      if (!*text) return false;
    } else {
      pattern = literalAt(pattern, escaping);
      if (*pattern != *text) return false;
    }
    ++pattern;
    ++text;
  }
  return !*text;
}

}  // namespace

int32_t fnmatch(const char16_t* pattern, const char16_t* text, int32_t flags) {
  if (!pattern || !text) return 1;
  return matches(pattern, text, (flags & kFnmatchNoEscape) == 0) ? 0 : 1;
}

}  // namespace tqm::lang
