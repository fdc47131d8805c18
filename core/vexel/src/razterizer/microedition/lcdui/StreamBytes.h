#pragma once
// Reading the rest of an input stream into memory.
#include <cstdint>
#include <span>

#include "common/io/DInputStream.h"

namespace tqm::microedition::lcdui {

// Reads until the stream reports its end, asking for what it says is available each time, so
// that streams handing out their bytes in parts are read whole.
lang::DPtr<io::DbyteArray> readToEnd(io::DInputStream& stream);

// The stream's bytes: those it holds in memory, else all it has read into `kept`. DIOException
// for a stream that holds nothing and has nothing available.
std::span<const uint8_t> bytesOf(io::DInputStream& stream, lang::DPtr<io::DbyteArray>& kept);

}  // namespace tqm::microedition::lcdui
