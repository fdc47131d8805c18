/*
 * Breaks a text into lines for the bitmap font by growing each line one word at a time and
 * measuring the whole candidate with ImageFont::stringWidth, until it overflows or meets a
 * newline.
 */
#include "zelvar/menus/WrapText.h"

#include <algorithm>
#include <vector>

#include "gamelib/ImageFont.h"

namespace zelvar {

using tqm::gamelib::ImageFont;
using tqm::lang::DObjectArrayOf;
using tqm::lang::DPtr;
using tqm::lang::DString;

namespace {

// Index of the next `unit` at or after `from`, or the text's length.
int32_t nextOrEnd(const DPtr<DString>& text, char16_t unit, int32_t from) {
  const int32_t at = text->indexOf(unit, from);
  return at < 0 ? text->length() : at;
}

}  // namespace

DPtr<DObjectArrayOf<DString>> wrapText(int32_t maxWidth, DPtr<DString> text) {
  const int32_t length = text->length();
  std::vector<DPtr<DString>> lines;
  // The index of the space or newline that ended the last line; the next line starts one past it,
  // so -1 makes the first line start at 0.
  int32_t lineEnd = -1;
  do {
    const int32_t lineStart = lineEnd + 1;
    bool accepted = false;
    int32_t end = lineStart;
    while (true) {
      // Once a word fits, the search resumes past that break, so each pass adds one word; e.g. "ab
      // cd" too wide for both gives "ab", then "cd".
      const int32_t from = accepted ? lineEnd + 1 : lineStart;
      end = std::min(nextOrEnd(text, u' ', from), nextOrEnd(text, u'\n', from));
      if (ImageFont::stringWidth(text->substring(lineStart, end)) > maxWidth) break;
      lineEnd = end;
      accepted = true;
      if (end == length || text->charAt(end) == u'\n') break;
    }
    // A first word already too wide is kept whole, so every line advances and the loop ends.
    if (!accepted) lineEnd = end;
    lines.push_back(text->substring(lineStart, lineEnd));
  } while (lineEnd < length);
  DPtr<DObjectArrayOf<DString>> result =
      new DObjectArrayOf<DString>(static_cast<int32_t>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) result[static_cast<int32_t>(i)] = lines[i];
  return result;
}

}  // namespace zelvar
