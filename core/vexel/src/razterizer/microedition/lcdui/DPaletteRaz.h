#pragma once
// A colour table of 0x00RRGGBB entries handed to and from images and graphics contexts, with
// the RGB565 copy that palette drawing reads.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/lang/DPrimitiveArray.h"
#include "raster/RasterPalette.h"

namespace tqm::microedition::lcdui {

using lang::DintArray;
using lang::DPtr;

class DPaletteRaz : public lang::DObject {
 public:
  // 256 entries. The entries of this and the counted form are for the user to fill.
  DPaletteRaz() : DPaletteRaz(256) {}
  explicit DPaletteRaz(int32_t count) : m_palette(count) {}
  // As many entries as the array, copied.
  explicit DPaletteRaz(DPtr<DintArray> colors);

  virtual DPtr<DintArray> getColors();
  // Copies as many entries as both hold from the start of the array.
  virtual void setColors(DPtr<DintArray> colors);
  virtual int32_t getSize() { return m_palette.count(); }
  // Indices outside the table are ignored, and read as 0.
  virtual void setColor(int32_t index, int32_t rgb);
  virtual int32_t getColor(int32_t index);

  RasterPalette& raster() { return m_palette; }

 private:
  RasterPalette m_palette;
};

}  // namespace tqm::microedition::lcdui
