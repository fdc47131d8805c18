// The image, region, raw-colour, YUV and video operations of the graphics context.
#include "common/lang/DExceptionBase.h"
#include "common/microedition/video/DVideoStream.h"
#include "raster/RasterBlit.h"
#include "raster/RasterPixelFormat.h"
#include "razterizer/microedition/lcdui/ArgbArrayRows.h"
#include "razterizer/microedition/lcdui/DGraphicsRaz.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"
#include "razterizer/microedition/lcdui/DPaletteRaz.h"
#include "razterizer/microedition/lcdui/ImagePlacement.h"

namespace tqm::microedition::lcdui {

namespace {

// Source name passed with thrown exceptions and to argbRowsOf, so failures here are attributed to
// this context.
constexpr const char16_t* kGraphicsRazSource =
    u"..\\..\\src\\razterizer\\microedition\\lcdui\\DGraphicsRaz";
// Rotation below this many radians is none, as in the raster library.
constexpr float kLeastAngle = 0.0001f;

// Modes 0 to 3 pass through; anything else, negative or larger, becomes 3, so a mode of 7 blends
// like 3.
int blendChannelOf(int32_t blendMode) { return blendMode >= 0 && blendMode <= 3 ? blendMode : 3; }

// The plain draw of an image: keyed when flagged transparent, blended by its own alpha when
// it has one (which blitConstantAlpha at 255 does, with the image's runs), else a copy.
void drawPlain(RasterSurface& target, DImageRaz& image, RasterPoint at, int orientation) {
  RasterSurface& source = image.surface();
  // Transparency is tested first, so a keyed image with an ARGB surface is keyed rather than
  // blended.
  if (image.isTransparent())
    target.blitKeyed(at.x, at.y, &source, kKeyColor, nullptr, orientation, 0.0f);
  else if (source.descriptor().format == RasterFormat::Argb8888)
    target.blitConstantAlpha(at.x, at.y, &source, 255, nullptr, kKeyColor, orientation,
                             image.alphaRuns());
  else
    target.blit(at.x, at.y, &source, nullptr, orientation);
}

// Where the whole image goes so that its (xSrc, ySrc, width, height) region, transformed, has
// its top-left corner at `region`.
RasterPoint regionImageCorner(RasterPoint region, int32_t imageWidth, int32_t imageHeight,
                              int32_t xSrc, int32_t ySrc, int32_t width, int32_t height,
                              int32_t transform) {
  // The region's distances from the image's right and bottom edges; each transform picks which
  // distances come before the region once the image is drawn. Example: a 100-wide image with xSrc
  // 10 and width 20 under ROT180 gives fromRight 70, so the image goes to region.x - 70 and the
  // flipped region lands at region.x.
  const int32_t fromRight = imageWidth - xSrc - width;
  const int32_t fromBottom = imageHeight - ySrc - height;
  switch (transform) {
    case Transform::MIRROR_ROT180: return {region.x - xSrc, region.y - fromBottom};
    case Transform::MIRROR: return {region.x - fromRight, region.y - ySrc};
    case Transform::ROT180: return {region.x - fromRight, region.y - fromBottom};
    // Transforms that turn the image on its side swap the axes, so source y distances shift x and
    // source x distances shift y.
    case Transform::MIRROR_ROT270: return {region.x - ySrc, region.y - xSrc};
    case Transform::ROT90: return {region.x - fromBottom, region.y - xSrc};
    case Transform::ROT270: return {region.x - ySrc, region.y - fromRight};
    case Transform::MIRROR_ROT90: return {region.x - fromBottom, region.y - fromRight};
    // NONE, and any unrecognised value, shifts by the region's own offset: region (50, 50) with
    // xSrc 10 and ySrc 5 puts the image at (40, 45).
    default: return {region.x - xSrc, region.y - ySrc};
  }
}

}  // namespace

RasterPoint DGraphicsRaz::placeImage(DImageRaz& image, int32_t x, int32_t y, int32_t anchor,
                                     int32_t transform) const {
  RasterPoint at = translated(x, y);
  int32_t width = image.getWidth(), height = image.getHeight();
  // A 30x10 image under ROT90 is anchored as 10x30, its drawn size.
  if (turnsOnSide(transform)) std::swap(width, height);
  return anchoredCorner(at.x, at.y, width, height, anchor);
}

void DGraphicsRaz::drawImage(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                             int32_t transform) {
  DImageRaz& raz = razImageOf(image);
  drawPlain(*m_surface, raz, placeImage(raz, x, y, anchor, transform), orientationOf(transform));
}

void DGraphicsRaz::drawImageMasked(DPtr<DImage> image, DPtr<DImage> alphaImage, int32_t x,
                                   int32_t y, int32_t anchor, int32_t transform) {
  DImageRaz& raz = razImageOf(image);
  // The alpha image must be a raster image too; its surface supplies the per-pixel alpha.
  RasterSurface& alpha = razImageOf(alphaImage).surface();
  RasterPoint at = placeImage(raz, x, y, anchor, transform);
  m_surface->blitAlphaSurface(at.x, at.y, &raz.surface(), &alpha, kKeyColor,
                              orientationOf(transform));
}

void DGraphicsRaz::drawImagePalette(DPtr<DImage> image, DPtr<DPaletteRaz> palette, int32_t x,
                                    int32_t y, int32_t anchor, int32_t transform) {
  DImageRaz& raz = razImageOf(image);
  RasterPalette& colors = palette->raster();
  RasterPoint at = placeImage(raz, x, y, anchor, transform);
  // A transparent image skips the key colour; otherwise every pixel is written through the
  // palette.
  if (raz.isTransparent())
    m_surface->blitKeyed(at.x, at.y, &raz.surface(), kKeyColor, &colors,
                         orientationOf(transform), 0.0f);
  else
    m_surface->blit(at.x, at.y, &raz.surface(), &colors, orientationOf(transform));
}

void DGraphicsRaz::drawImageOpaque(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                                   int32_t transform) {
  DImageRaz& raz = razImageOf(image);
  RasterPoint at = placeImage(raz, x, y, anchor, transform);
  // Passing the target's own format to copySource lets a plain blit write the pixels with no key
  // or alpha.
  m_surface->blit(at.x, at.y, &raz.copySource(m_surface->descriptor().format), nullptr,
                  orientationOf(transform));
}

void DGraphicsRaz::drawImageAlpha(DPtr<DImage> image, int32_t x, int32_t y, int32_t alpha,
                                  int32_t anchor, int32_t transform, DPtr<DPaletteRaz> palette) {
  DImageRaz& raz = razImageOf(image);
  RasterPoint at = placeImage(raz, x, y, anchor, transform);
  // Blends even when the image has no alpha channel; alphaRuns are passed so the raster library
  // can use the image's runs.
  m_surface->blitConstantAlpha(at.x, at.y, &raz.surface(), alpha,
                               palette ? &palette->raster() : nullptr, kKeyColor,
                               orientationOf(transform), raz.alphaRuns());
}

void DGraphicsRaz::drawImagePaletteRotated(DPtr<DImage> image, DPtr<DPaletteRaz> palette,
                                           int32_t x, int32_t y, int32_t anchor, float angle) {
  DImageRaz& raz = razImageOf(image);
  drawRotated(raz, &palette->raster(), x, y, anchor, angle);
}

void DGraphicsRaz::drawImageRotated(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                                    float angle) {
  drawRotated(razImageOf(image), nullptr, x, y, anchor, angle);
}

// Only keyed images turn: the rotation always skips the key colour.
void DGraphicsRaz::drawRotated(DImageRaz& image, RasterPalette* palette, int32_t x, int32_t y,
                               int32_t anchor, float angle) {
  if (!image.isTransparent()) return;
  RasterPoint at = placeImage(image, x, y, anchor, Transform::NONE);
  // A rotation turns about the point it is given, the image's centre.
  if (angle > kLeastAngle) {
    // Shifts by half the sides, rounded down: a 40x20 image moves the point by (20, 10).
    at.x += image.getWidth() >> 1;
    at.y += image.getHeight() >> 1;
  }
  m_surface->blitKeyed(at.x, at.y, &image.surface(), kKeyColor, palette,
                       RasterOrientation::Normal, angle);
}

void DGraphicsRaz::drawMask(int32_t color, DPtr<DImage> image, int32_t x, int32_t y,
                            int32_t blendMode, int32_t anchor, int32_t transform) {
  DImageRaz& raz = razImageOf(image);
  // The mask is placed and oriented like any transformed image.
  RasterPoint at = placeImage(raz, x, y, anchor, transform);
  m_surface->blitTintedMask(at.x, at.y, &raz.surface(), static_cast<uint32_t>(color),
                            blendChannelOf(blendMode), orientationOf(transform));
}

// The destination rectangle is anchored and translated like any image, and the region is cut
// to it and to the clip; the clip comes back exactly as it was.
void DGraphicsRaz::drawRegion(DPtr<DImage> image, int32_t xSrc, int32_t ySrc, int32_t width,
                              int32_t height, int32_t transform, int32_t xDst, int32_t yDst,
                              int32_t anchor) {
  DImageRaz& raz = razImageOf(image);
  const bool onSide = turnsOnSide(transform);
  // The destination uses the region's sides, swapped for side-turning transforms, not the whole
  // image's.
  const int32_t drawnWidth = onSide ? height : width;
  const int32_t drawnHeight = onSide ? width : height;
  RasterPoint at = translated(xDst, yDst);
  RasterPoint region = anchoredCorner(at.x, at.y, drawnWidth, drawnHeight, anchor);
  // The caller's clip is saved before any change, so both the early return and the normal end
  // leave it as it was.
  const RasterRect saved = m_surface->clip();
  RasterRect visible = rasterIntersect({region.x, region.y, drawnWidth, drawnHeight}, saved);
  // A region wholly outside the clip draws nothing and never touches the clip.
  if (visible.width <= 0 || visible.height <= 0) return;
  m_surface->setClip(visible);
  // The whole image is drawn offset so that only the region falls inside the narrowed clip, which
  // cuts off the rest.
  RasterPoint corner = regionImageCorner(region, raz.getWidth(), raz.getHeight(), xSrc, ySrc,
                                         width, height, transform);
  drawPlain(*m_surface, raz, corner, orientationOf(transform));
  m_surface->setClip(saved);
}

void DGraphicsRaz::drawRGB(DPtr<DintArray> rgb, int32_t, int32_t scanlength, int32_t x,
                           int32_t y, int32_t width, int32_t height, bool processAlpha) {
  // Row pitch is in bytes, computed in 64 bits so a large scanlength cannot overflow: scanlength
  // 100 gives 400 bytes per row.
  RasterSurface rows(
      argbRowsOf(*rgb, width, height, int64_t{scanlength} * 4, kGraphicsRazSource, 412));
  // With processAlpha each pixel's alpha is blended and no key is used; without it, pixels equal
  // to the key colour are skipped.
  if (processAlpha)
    m_surface->blitAlphaSurface(x, y, &rows, nullptr, kRasterNoKey, RasterOrientation::Normal);
  else
    m_surface->blitKeyed(x, y, &rows, kKeyColor, nullptr, RasterOrientation::Normal, 0.0f);
}

void DGraphicsRaz::drawYUV(const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane,
                           int32_t yOffset, int32_t uvOffset, int32_t yPitch, int32_t uvPitch,
                           int32_t x, int32_t y, int32_t width, int32_t height) {
  // A null plane throws NullPointer before any offset is added to it.
  if (!yPlane || !uPlane || !vPlane)
    lang::throwException(lang::DExceptionCode::NullPointer, kGraphicsRazSource, 436);
  RasterYuvPlanes planes{yPlane + yOffset, uPlane + uvOffset, vPlane + uvOffset, yPitch, uvPitch};
  RasterDescriptor desc;
  desc.format = RasterFormat::Yuv420;
  desc.width = width;
  desc.height = height;
  desc.pixels = &planes;
  desc.extra = 1;
  RasterSurface source(desc);
  RasterPoint at = translated(x, y);
  m_surface->blit(at.x, at.y, &source, nullptr, RasterOrientation::Normal);
}

void DGraphicsRaz::drawVideoFrame(DPtr<video::DVideoStream> stream, int32_t x, int32_t y,
                                  int32_t anchor) {
  const int32_t width = stream->getFrameWidth();
  const int32_t height = stream->getFrameHeight();
  // Uses x and y as given, so the context's translation is not added here.
  RasterPoint at = anchoredCorner(x, y, width, height, anchor);
  stream->drawFrame(this, at.x, at.y, width, height);
}

}  // namespace tqm::microedition::lcdui
