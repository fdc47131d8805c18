/*
 * Declares the raster-backed image factory, which overrides the DImageFactory creation entry
 * points. These cover images made from raw bytes, byte arrays, another image with a transform, a
 * blank size, a stream, a named resource, and ARGB int arrays (with or without a pitch). They also
 * include multi-image forms that return object arrays. The static install is the only member added
 * here: it makes one factory and puts it in place for the whole process.
 */
#pragma once
// The image factory of the raster images.
#include "graphics_common/microedition/lcdui/DImageFactory.h"

namespace tqm::microedition::lcdui {

class DImageFactoryRaz : public DImageFactory {
 public:
  DOBJECT_CLASS_NAME(DImageFactoryRaz)

  // Makes a factory and installs it as the process-wide one.
  static void install();

  DPtr<DImage> createImage(const int8_t* data, int32_t length) override;
  DPtr<DImage> createImage(DPtr<DbyteArray> data, int32_t offset, int32_t length) override;
  DPtr<DImage> createImage(DPtr<DImage> source, int32_t transform) override;
  DPtr<DImage> createImage(int32_t width, int32_t height) override;
  DPtr<DImage> createImage(DPtr<DInputStream> stream, int32_t transform,
                           bool keepPalette) override;
  DPtr<DImage> createImage(DPtr<DString> name, int32_t transform, bool keepPalette) override;
  DPtr<DImage> createRGBImage(DPtr<DintArray> rgb, int32_t width, int32_t height, int32_t pitch,
                              bool processAlpha) override;
  DPtr<DImage> createRGBImage(DPtr<DintArray> rgb, int32_t width, int32_t height,
                              bool processAlpha) override;
  DPtr<DObjectArray> createImages(DPtr<DInputStream> stream, int32_t transform) override;
  DPtr<DObjectArray> createImages(DPtr<DString> name, int32_t transform) override;
};

}  // namespace tqm::microedition::lcdui
