#pragma once
// A picture decoded only in the rows that are asked for: a large picture of which little is
// drawn need not be held whole.
#include <cstdint>
#include <span>
#include <vector>

#include "common/io/DInputStream.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"

namespace tqm::microedition::lcdui {

// Rows [top, bottom) of a picture.
struct RowRange {
  int32_t top;
  int32_t bottom;
};

struct DecodedBands {
  int32_t width = 0;
  int32_t height = 0;
  // For each range asked for, its rows inside the picture as an image of the picture's width;
  // null for a range with no row inside it.
  std::vector<lang::DPtr<DImageRaz>> bands;
};

// A copy of rows [top, bottom) of `image`, which holds them, in its format.
lang::DPtr<DImageRaz> copyOfRows(DImageRaz& image, int32_t top, int32_t bottom);

// The picture `stream` holds, decoded in `ranges` (in order, not overlapping). A PNG is read
// only up to the last row asked for (unless it is interlaced), so a damaged part further on
// passes unnoticed; other formats are decoded whole and their rows copied. The failures are the
// image factory's.
DecodedBands decodeImageBands(io::DInputStream& stream, std::span<const RowRange> ranges);

}  // namespace tqm::microedition::lcdui
