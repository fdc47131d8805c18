// The rules a level block must keep for the loader to read it and for a player to finish it.
#pragma once

#include <string>

#include "LevelSource.h"

namespace datagen::levels {

inline constexpr int kMaxGrids = 9;  // the debug jump names a grid by one digit

// Reports each broken rule under what = where + " grid <g>" (or where alone for the block).
void checkBlock(const Block& block, const std::string& file, const std::string& where, Report& report);

}  // namespace datagen::levels
