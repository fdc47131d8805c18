/*
 * Sizes and allocates a glyph's coverage bytes.
 */
#include "win/microedition/lcdui/DCharMask.h"

#include <algorithm>

namespace tqm::microedition::lcdui {

void DCharMask::resize(int32_t width, int32_t height) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  // The value-initialized array starts at zero; the earlier block is freed.
  m_pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(m_width) * m_height);
}

}  // namespace tqm::microedition::lcdui
