#pragma once
// The abstract image factory and the process-wide instance that every image comes from.
// Arguments passed as counted references are released by the callee.
#include <cstdint>

#include "common/io/DInputStream.h"
#include "common/lang/DObject.h"
#include "common/lang/DObjectArray.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DImage.h"

namespace tqm::microedition::lcdui {

using io::DInputStream;
using lang::DbyteArray;
using lang::DObjectArray;

class DImageFactory : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(DImageFactory)

  // Decodes `length` bytes of memory.
  virtual DPtr<DImage> createImage(const int8_t* data, int32_t length) = 0;
  virtual DPtr<DImage> createImage(DPtr<DbyteArray> data, int32_t offset, int32_t length) = 0;
  // A transformed copy (transforms 0, 2, 3, 5 and 6).
  virtual DPtr<DImage> createImage(DPtr<DImage> source, int32_t transform) = 0;
  // A mutable white image.
  virtual DPtr<DImage> createImage(int32_t width, int32_t height) = 0;
  virtual DPtr<DImage> createImage(DPtr<DInputStream> stream, int32_t transform,
                                   bool keepPalette) = 0;
  // The archive's entry of that name, else the file.
  virtual DPtr<DImage> createImage(DPtr<DString> name, int32_t transform, bool keepPalette) = 0;
  // Rows of 0xAARRGGBB colours `pitch` bytes apart.
  virtual DPtr<DImage> createRGBImage(DPtr<DintArray> rgb, int32_t width, int32_t height,
                                      int32_t pitch, bool processAlpha) = 0;
  virtual DPtr<DImage> createRGBImage(DPtr<DintArray> rgb, int32_t width, int32_t height,
                                      bool processAlpha) = 0;
  // Every frame of an animated picture; one image for any other.
  virtual DPtr<DObjectArray> createImages(DPtr<DInputStream> stream, int32_t transform) = 0;
  virtual DPtr<DObjectArray> createImages(DPtr<DString> name, int32_t transform) = 0;

  // Replaces the process-wide factory; null clears it.
  static void setInstance(DPtr<DImageFactory> factory);
  // The installed factory; throws DNullPointerException when there is none.
  static DImageFactory& instance();
};

}  // namespace tqm::microedition::lcdui
