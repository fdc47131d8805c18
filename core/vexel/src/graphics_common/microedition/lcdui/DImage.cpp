/*
 * Forwards each static createImage to the installed DImageFactory, moving its counted arguments
 * along. Creating an image with no factory set therefore throws from DImageFactory::instance
 * before any work is done.
 */
#include "graphics_common/microedition/lcdui/DImage.h"

#include "graphics_common/microedition/lcdui/DImageFactory.h"

namespace tqm::microedition::lcdui {

DPtr<DImage> DImage::createImage(DPtr<DString> name, int32_t transform, bool keepPalette) {
  return DImageFactory::instance().createImage(std::move(name), transform, keepPalette);
}

DPtr<DImage> DImage::createImage(int32_t width, int32_t height) {
  return DImageFactory::instance().createImage(width, height);
}

DPtr<DImage> DImage::createImage(DPtr<DImage> source, int32_t transform) {
  return DImageFactory::instance().createImage(std::move(source), transform);
}

}  // namespace tqm::microedition::lcdui
