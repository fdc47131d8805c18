/*
 * Parses sound source text into sections of key-value entries. parseSections reads line by line,
 * strips comments and surrounding blanks, and opens a new section at each bracketed header, split
 * into a kind and its arguments. Each "key = value" line is appended with its line number to the
 * latest section. Malformed lines are recorded and skipped, and parsing goes on.
 * SourceSection::find answers lookups with the last entry for a key, so for readers that use it a
 * later line overrides an earlier one.
 */
#include "sounds/SourceText.h"

#include <sstream>

namespace datagen {

namespace {

// "  rate = 1 \r" becomes "rate = 1"; stripping '\r' lets CRLF files parse, and an all-blank line
// becomes empty.
std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// A comment starts at a "#" that opens the line or follows a blank; "C#4" is a note.
std::string withoutComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    // "C#4" is kept whole, while "wave = sine # soft" is cut to "wave = sine ", which trim then
    // tidies.
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  }
  return line;
}

}  // namespace

const SourceEntry* SourceSection::find(const std::string& key) const {
  // Searching from the back makes the last entry of a repeated key win.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->key == key) return &*it;
  }
  return nullptr;
}

std::vector<std::string> splitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  // Splits on any run of whitespace; blank text gives no words.
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string atLine(int line) { return "line " + std::to_string(line); }

std::vector<SourceSection> parseSections(const std::string& text, const std::string& file,
                                         Report& report) {
  std::vector<SourceSection> sections;
  std::istringstream in(text);
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    // Every line is counted from 1, blanks and comments included, so reported numbers match the
    // file.
    ++number;
    const std::string line = trim(withoutComment(raw));
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') {
        report.fail(file, atLine(number), "a section header ends with ']'");
        continue;
      }
      // "[voice lead 2]" gives kind "voice" and arguments "lead" and "2"; "[ ]" has no words and
      // is rejected below.
      std::vector<std::string> words = splitWords(line.substr(1, line.size() - 2));
      if (words.empty()) {
        report.fail(file, atLine(number), "a section header names its kind");
        continue;
      }
      SourceSection section{words.front(), {words.begin() + 1, words.end()}, number, {}};
      sections.push_back(std::move(section));
      continue;
    }
    // Only the first '=' splits, so "a = b = c" gives key "a" and value "b = c".
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
      report.fail(file, atLine(number), "expected 'key = value'");
    } else if (sections.empty()) {
      report.fail(file, atLine(number), "a value before the first section");
    } else {
      sections.back().entries.push_back(
          {trim(line.substr(0, equals)), trim(line.substr(equals + 1)), number});
    }
  }
  return sections;
}

}  // namespace datagen
