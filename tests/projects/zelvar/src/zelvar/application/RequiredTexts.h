#pragma once
// The lines of a language table that holds just what the game cannot do without: "X" for each
// text and for each item of a list.
#include <string>
#include <vector>

#include "support/Narrow.h"
#include "zelvar/application/LanguageTexts.h"

inline std::vector<std::string> requiredLanguageLines() {
  std::vector<std::string> lines;
  for (const auto& required : zelvar::requiredLanguageKeys()) {
    std::string line = narrow(required.key) + "=X";
    for (int32_t i = 1; i < required.items; ++i) line += ";X";
    lines.push_back(line);
  }
  return lines;
}
