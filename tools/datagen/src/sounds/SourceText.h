// The readable sound sources: "[kind args...]" section headers followed by "key = value" lines;
// "#" at the start of a line or after a blank starts a comment. A key may repeat (pattern tracks continue over several lines).
#pragma once

#include <string>
#include <vector>

#include "DataSet.h"

namespace datagen {

struct SourceEntry {
  std::string key;
  std::string value;
  int line = 0;
};

struct SourceSection {
  std::string kind;
  std::vector<std::string> args;
  int line = 0;
  std::vector<SourceEntry> entries;

  // The last entry of `key`, or null.
  const SourceEntry* find(const std::string& key) const;
};

// Lines outside any section or without "=" are recorded against `file` and skipped.
std::vector<SourceSection> parseSections(const std::string& text, const std::string& file,
                                         Report& report);

// Whitespace-separated words.
std::vector<std::string> splitWords(const std::string& text);

// "line N" for report messages.
std::string atLine(int line);

}  // namespace datagen
