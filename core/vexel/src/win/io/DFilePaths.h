#pragma once
// Names the runtime uses for files: relative to the program's folder, "/" or "\" separated.
#include "common/lang/DString.h"

namespace tqm::io::detail {

// The name with every "/" turned into "\".
lang::DPtr<lang::DString> withBackslashes(const lang::DPtr<lang::DString>& name);

// The program's folder followed by the name, joined by one "\" unless the name starts with one.
// A name holding a zero unit, which the platform would cut short, throws DIOException.
lang::DPtr<lang::DString> pathInProgramFolder(const lang::DPtr<lang::DString>& backslashName);

}  // namespace tqm::io::detail
