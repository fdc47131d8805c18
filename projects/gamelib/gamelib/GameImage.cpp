/*
 * A frame is a rectangle of a pack image. Its pixels come from m_rows, a strip of that image that
 * starts at pack row m_rowsTop, so the frame's row inside the strip is y - m_rowsTop. hasPixels
 * checks that the whole frame lies inside the strip. draw clips to the frame, offsets the strip so
 * that the frame's corner lands at the target point, and then puts back the caller's clip.
 */
#include "gamelib/GameImage.h"

#include "gamelib/ImageManager.h"
#include "razterizer/microedition/lcdui/DPaletteRaz.h"  // drawImageAlpha's default palette

namespace tqm::gamelib {

// Uses the whole pack image from row 0; with no owner there are no rows, so hasPixels is false and
// draw does nothing.
GameImage::GameImage(DPtr<ImageManager> owner, int32_t x, int32_t y, int32_t width,
                     int32_t height)
    : GameImage(owner, x, y, width, height, owner ? owner->packImage() : nullptr, 0) {}

GameImage::GameImage(DPtr<ImageManager> owner, int32_t x, int32_t y, int32_t width,
                     int32_t height, DPtr<DImage> rows, int32_t rowsTop)
    : owner(std::move(owner)),
      x(x),
      y(y),
      width(width),
      height(height),
      m_rows(std::move(rows)),
      m_rowsTop(rowsTop) {}

GameImage::~GameImage() = default;

bool liesInside(int32_t x, int32_t y, int32_t width, int32_t height, int32_t imageWidth,
                int32_t imageHeight) {
  // Comparing by subtraction after x, y >= 0 keeps x + width from overflowing.
  return x >= 0 && y >= 0 && width > 0 && height > 0 && width <= imageWidth - x &&
         height <= imageHeight - y;
}

bool GameImage::hasPixels() const {
  // Example: with rowsTop 64 and y 80, the frame starts at row 16 of the strip.
  return m_rows && y >= m_rowsTop &&
         liesInside(x, y - m_rowsTop, width, height, m_rows->getWidth(), m_rows->getHeight());
}

void GameImage::draw(DPtr<DGraphics> g, int32_t atX, int32_t atY, bool opaque, int32_t alpha) {
  // Saved first so that the last step can restore the caller's clip.
  const int32_t clipX = g->getClipX();
  const int32_t clipY = g->getClipY();
  const int32_t clipWidth = g->getClipWidth();
  const int32_t clipHeight = g->getClipHeight();
  // A damaged descriptor may place a frame anywhere, even where its pack position is no int.
  if (!hasPixels()) return;
  // Example: with y 80, rowsTop 64 and atY 10, fromY is -6, so strip row 16 lands on row 10.
  const int32_t fromY = atY - (y - m_rowsTop);
  if (opaque) {
    // Replaces the caller's clip rather than intersecting with it.
    g->setClip(atX, atY, width, height);
    g->drawImageOpaque(m_rows, atX - x, fromY, kTopLeft, 0);
  } else {
    // Intersects with the caller's clip.
    g->clipRect(atX, atY, width, height);
    if (alpha == 255)
      g->drawImage(m_rows, atX - x, fromY, kTopLeft, 0);
    else
      g->drawImageAlpha(m_rows, atX - x, fromY, alpha, kTopLeft, 0);
  }
  g->setClip(clipX, clipY, clipWidth, clipHeight);
}

}  // namespace tqm::gamelib
