/*
 * Reads source files into lines, parses those lines into key=value tables and splits list values
 * into items.
 */
#include "TextTable.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace datagen {

TextTable parseTable(const std::vector<std::string>& lines) {
  TextTable table;
  for (const auto& line : lines) {
    if (line.starts_with("//")) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Only the first '=' splits, so "A=b=c" maps A to "b=c".
    table[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return table;
}

std::vector<std::string> splitList(std::string_view value, char separator) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const auto end = value.find(separator, start);
    // When no separator remains, end is npos and substr takes the rest: "a;;b" gives "a", "" and
    // "b", and an empty value gives one empty item.
    items.emplace_back(value.substr(start, end - start));
    if (end == std::string_view::npos) return items;
    start = end + 1;
  }
}

std::vector<std::string> readSourceLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // The CR is stripped before the blank check, so blank CRLF lines are dropped too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.starts_with("//")) continue;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace datagen
