#include "gamelib/GameImage.h"

#include "gamelib/ImageManager.h"
#include "razterizer/microedition/lcdui/DPaletteRaz.h"  // drawImageAlpha's default palette

namespace tqm::gamelib {

GameImage::GameImage(DPtr<ImageManager> owner, int32_t x, int32_t y, int32_t width,
                     int32_t height)
    : owner(std::move(owner)), x(x), y(y), width(width), height(height) {}

GameImage::~GameImage() = default;

bool GameImage::liesInside(DImage& image) const {
  return x >= 0 && y >= 0 && width > 0 && height > 0 && width <= image.getWidth() - x &&
         height <= image.getHeight() - y;
}

void GameImage::draw(DPtr<DGraphics> g, int32_t atX, int32_t atY, bool opaque, int32_t alpha) {
  const int32_t clipX = g->getClipX();
  const int32_t clipY = g->getClipY();
  const int32_t clipWidth = g->getClipWidth();
  const int32_t clipHeight = g->getClipHeight();
  const DPtr<DImage>& pack = owner->packImage();
  // A damaged descriptor may place a frame anywhere, even where its pack position is no int.
  if (!liesInside(*pack)) return;
  if (opaque) {
    g->setClip(atX, atY, width, height);
    g->drawImageOpaque(pack, atX - x, atY - y, kTopLeft, 0);
  } else {
    g->clipRect(atX, atY, width, height);
    if (alpha == 255)
      g->drawImage(pack, atX - x, atY - y, kTopLeft, 0);
    else
      g->drawImageAlpha(pack, atX - x, atY - y, alpha, kTopLeft, 0);
  }
  g->setClip(clipX, clipY, clipWidth, clipHeight);
}

}  // namespace tqm::gamelib
