#pragma once
// Reading the rest of an input stream into memory.
#include "common/io/DInputStream.h"

namespace tqm::microedition::lcdui {

// Reads until the stream reports its end, asking for what it says is available each time, so
// that streams handing out their bytes in parts are read whole.
lang::DPtr<io::DbyteArray> readToEnd(io::DInputStream& stream);

}  // namespace tqm::microedition::lcdui
