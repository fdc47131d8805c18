#pragma once
// Lines of text tables in their three encodings.
#include <cstdint>

#include "common/io/DDataInputStream.h"

namespace tqm::util {

namespace TextEncoding {
// One byte per unit, sign-extended (0x80-0xFF become U+FF80-U+FFFF).
inline constexpr int32_t Bytes = 0;
// One string record (DDataInputStream::readUTF) per line.
inline constexpr int32_t StringRecords = 1;
// UTF-8 of up to three bytes, continuation bytes taken as they come; U+FEFF is dropped.
inline constexpr int32_t Utf8 = 2;
}  // namespace TextEncoding

// The next line without its end, or null at the end of the text. LF ends a line; CR ends it too
// and takes the unit after it unseen (the LF of a CR LF pair). A last line without a line end
// counts when it holds a unit. String records end at the end of the data with DEOFException.
lang::DPtr<lang::DString> readTextLine(const lang::DPtr<io::DDataInputStream>& in,
                                       int32_t encoding);

// One character of UTF-8 text; DEOFException at the end of the data.
char16_t readUtf8Char(const lang::DPtr<io::DDataInputStream>& in);

}  // namespace tqm::util
