// The game's text encodings: line records (u16 big-endian length + modified UTF-8) and the
// UTF-8 of the readable sources.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DataSet.h"

namespace datagen {

// The code points of UTF-8 text, or nothing when it is malformed or leaves the 16-bit plane
// (the game's characters are single UTF-16 units).
std::optional<std::u32string> decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

// One record per line. The lines must be valid UTF-8 within the 16-bit plane; U+0000 is written
// as C0 80. Throws std::invalid_argument for a line that cannot be a record.
Bytes encodeRecords(const std::vector<std::string>& lines);
// The lines of a record file, or nothing when the records are truncated or malformed.
std::optional<std::vector<std::string>> decodeRecords(const Bytes& bytes);

}  // namespace datagen
