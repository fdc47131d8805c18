/*
 * Wraps a RasterPalette as a runtime object that exchanges entries as int arrays. Whole-array
 * writes rebuild the palette's converted form when it has one; setColor does not rebuild it.
 */
#include "razterizer/microedition/lcdui/DPaletteRaz.h"

#include <algorithm>

namespace tqm::microedition::lcdui {

DPaletteRaz::DPaletteRaz(DPtr<DintArray> colors) : m_palette(colors->length) {
  setColors(std::move(colors));
}

DPtr<DintArray> DPaletteRaz::getColors() {
  DPtr<DintArray> colors = new DintArray(m_palette.count());
  for (int32_t i = 0; i < m_palette.count(); ++i)
    colors->data[i] = static_cast<int32_t>(m_palette.getColor(i));
  return colors;
}

void DPaletteRaz::setColors(DPtr<DintArray> colors) {
  // The converted format is read first, and when it is nonzero the converted form is rebuilt after
  // writing so it matches the new entries.
  const int format = m_palette.convertedFormat();
  // Copies the shorter of the two lengths; extra array entries are ignored and any remaining
  // palette entries keep their values.
  const int32_t count = std::min(m_palette.count(), colors->length);
  for (int32_t i = 0; i < count; ++i)
    m_palette.setColor(i, static_cast<uint32_t>(colors->data[i]));
  if (format != 0) m_palette.buildConverted(format);
}

void DPaletteRaz::setColor(int32_t index, int32_t rgb) {
  m_palette.setColor(index, static_cast<uint32_t>(rgb));
}

int32_t DPaletteRaz::getColor(int32_t index) {
  return static_cast<int32_t>(m_palette.getColor(index));
}

}  // namespace tqm::microedition::lcdui
