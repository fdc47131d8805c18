// Key=value tables as the game reads them: split at the first "=", nothing trimmed, "//" lines
// and lines without "=" skipped, a later key replacing an earlier one.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace datagen {

using TextTable = std::map<std::string, std::string>;

TextTable parseTable(const std::vector<std::string>& lines);
// ';'-separated items; empty items are kept, as the game keeps them.
std::vector<std::string> splitList(std::string_view value, char separator = ';');

// The lines of a readable source: UTF-8, LF or CRLF; blank lines and "//" comments dropped.
// Throws std::runtime_error when the file cannot be read.
std::vector<std::string> readSourceLines(const std::filesystem::path& file);

}  // namespace datagen
