#pragma once
// A picture: width, height, a graphics context to draw into it, pixel read-back and an optional
// palette. Images are made only by the process-wide image factory; the static fronts below are
// what the rest of the system calls.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"

namespace tqm::microedition::lcdui {

using lang::DintArray;
using lang::DPtr;
using lang::DString;

class DPaletteRaz;

class DImage : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(DImage)

  // A new context on the image's pixels, with its own clip, colour, font and translation.
  virtual DPtr<DGraphics> getGraphics() = 0;
  virtual int32_t getHeight() = 0;
  virtual int32_t getWidth() = 0;
  virtual bool isMutable() = 0;
  // Element [row * scanlength + column] receives pixel (x + column, y + row) as 0xAARRGGBB;
  // pixels of the colour key 0xFF00FF leave their elements as they were.
  virtual void getRGB(DPtr<DintArray> rgb, int32_t offset, int32_t scanlength, int32_t x,
                      int32_t y, int32_t width, int32_t height) = 0;
  virtual void clearToKeyColor() = 0;
  virtual bool hasPalette() = 0;
  virtual DPtr<DPaletteRaz> getPalette() = 0;
  virtual bool setPalette(DPtr<DPaletteRaz> palette) = 0;
  // Milliseconds an animation frame shows; 0 for still images.
  virtual int32_t getFrameDelay() = 0;
  virtual DPtr<DString> getName() = 0;

  // Factory fronts; each throws DNullPointerException when no factory is installed.
  static DPtr<DImage> createImage(DPtr<DString> name, int32_t transform, bool keepPalette);
  static DPtr<DImage> createImage(int32_t width, int32_t height);
  static DPtr<DImage> createImage(DPtr<DImage> source, int32_t transform);

 protected:
  DPtr<DString> m_name;
};

}  // namespace tqm::microedition::lcdui
