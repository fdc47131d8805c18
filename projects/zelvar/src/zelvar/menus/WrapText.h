#pragma once
// Word wrapping in the bitmap font.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"

namespace zelvar {

// The lines of `text` no wider than `maxWidth`, broken at " " and "\n". A "\n" always ends a
// line (a text ending in one ends with an empty line); the space at a wrap point belongs to no
// line, other spaces stay; a word wider than the width stands alone. "" gives one empty line.
tqm::lang::DPtr<tqm::lang::DObjectArrayOf<tqm::lang::DString>> wrapText(
    int32_t maxWidth, tqm::lang::DPtr<tqm::lang::DString> text);

}  // namespace zelvar
