#pragma once
// What both file streams and DFile do with names and handles. Names are relative to the
// program's folder and "/" or "\" separated.
#include <cstdint>

#include "common/lang/DString.h"
#include "platform/wintypes.h"

namespace tqm::io::detail {

// The name with every "/" turned into "\".
lang::DPtr<lang::DString> withBackslashes(const lang::DPtr<lang::DString>& name);

// Opens the file named (with backslashes) relative to the program's folder; a leading "\"
// still means that folder. Refusals throw DIOException from `source` at `line`, as does a
// name holding a zero unit, which the platform would cut short.
HANDLE openInProgramFolder(const lang::DPtr<lang::DString>& backslashName, uint32_t access,
                           uint32_t creation, const char16_t* source, int32_t line);

// Closes an open handle and forgets it; a forgotten one stays closed.
void closeHandle(HANDLE& handle);

}  // namespace tqm::io::detail
