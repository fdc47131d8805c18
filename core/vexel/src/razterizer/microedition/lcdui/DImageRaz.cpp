/*
 * Implements the raster image, which owns one RasterSurface and can also hold two derived caches:
 * an RGB565 copy made by convertForScreen, and alpha runs built lazily from that copy. copySource
 * and alphaRuns read these caches when drawing. getGraphics marks the image as drawn into and
 * drops both caches, so an image that has ever had a context can never be converted again. A
 * missing surface, or one without pixels, raises a null-pointer exception that names this source.
 */
#include "razterizer/microedition/lcdui/DImageRaz.h"

#include "common/lang/DExceptionBase.h"
#include "common/lang/DInteger.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "raster/RasterBlit.h"
#include "raster/RasterPixelFormat.h"
#include "razterizer/microedition/lcdui/ArgbArrayRows.h"
#include "razterizer/microedition/lcdui/DGraphicsRaz.h"
#include "razterizer/microedition/lcdui/DPaletteRaz.h"

namespace tqm::microedition::lcdui {

namespace {

constexpr const char16_t* kImageRazSource =
    u"..\\..\\src\\razterizer\\microedition\\lcdui\\DImageRaz";

[[noreturn]] void throwNoSurface(int32_t line) {
  lang::throwException(lang::DExceptionCode::NullPointer, kImageRazSource, line);
}

// Goes through getGraphics, so filling also sets m_drawnInto and discards any conversion as a side
// effect.
void fillWith(DImageRaz& image, int32_t color) {
  DPtr<DGraphics> g = image.getGraphics();
  g->setColor(color);
  g->fillRect(0, 0, image.getWidth(), image.getHeight());
}

}  // namespace

DPtr<DImageRaz> DImageRaz::createImage(int32_t width, int32_t height, int32_t format) {
  DPtr<DImageRaz> image = createUnfilled(width, height, format);
  // New images start white; createUnfilled skips this fill for decoders that overwrite every
  // pixel.
  fillWith(*image, 0xFFFFFF);
  return image;
}

DPtr<DImageRaz> DImageRaz::createUnfilled(int32_t width, int32_t height, int32_t format) {
  // adopt throws when the surface could not get pixels, so a failed allocation becomes an
  // exception rather than a null image.
  DPtr<DImageRaz> image = adopt(std::make_unique<RasterSurface>(format, width, height, nullptr));
  image->m_name = u"(DImageRaz) Size: " + lang::DInteger::toString(width) + u"x" +
                  lang::DInteger::toString(height);
  return image;
}

DPtr<DImageRaz> DImageRaz::createImage(int32_t width, int32_t height) {
  return createImage(width, height, RasterFormat::Rgb565);
}

DPtr<DImageRaz> DImageRaz::adopt(std::unique_ptr<RasterSurface> surface) {
  // A surface whose descriptor has no pixel memory counts as missing.
  if (!surface || !surface->descriptor().pixels) throwNoSurface(84);
  return new DImageRaz(std::move(surface));
}

RasterSurface& DImageRaz::surface() const {
  if (!m_surface) throwNoSurface(131);
  return *m_surface;
}

void DImageRaz::convertForScreen() {
  const RasterSurface& own = surface();
  const RasterDescriptor& desc = own.descriptor();
  // Only ARGB8888 images are converted, and only once; images already drawn into or already
  // converted are left as they are.
  if (desc.format != RasterFormat::Argb8888 || m_drawnInto || m_rgb565) return;
  auto copy = std::make_unique<RasterSurface>(RasterFormat::Rgb565, desc.width, desc.height,
                                              nullptr);
  // If the RGB565 copy cannot get pixels, the image stays unconverted and copySource keeps
  // returning the original.
  if (!copy->descriptor().pixels) return;
  copy->blit(0, 0, &own, nullptr, RasterOrientation::Normal);
  m_rgb565 = std::move(copy);
}

const RasterSurface& DImageRaz::copySource(int targetFormat) const {
  // For example, a converted ARGB image copied onto an RGB565 target reads m_rgb565; the same
  // image copied onto any other format reads its ARGB surface.
  return m_rgb565 && targetFormat == RasterFormat::Rgb565 ? *m_rgb565 : surface();
}

const RasterAlphaRuns* DImageRaz::alphaRuns() {
  // Built once from both the original, which carries the alpha, and the conversion; later calls
  // reuse m_runs until getGraphics drops it.
  if (m_rgb565 && !m_runs) m_runs = RasterAlphaRuns::make(surface(), *m_rgb565);
  return m_runs.get();
}

// A context may draw at any later time, so the image is never converted again.
DPtr<DGraphics> DImageRaz::getGraphics() {
  m_drawnInto = true;
  // The runs refer to the conversion, so they are reset before it.
  m_runs.reset();
  m_rgb565.reset();
  // The context is given a surface built from this image's descriptor, so its drawing targets
  // these pixels.
  return new DGraphicsRaz(std::make_unique<RasterSurface>(surface().descriptor()));
}

void DImageRaz::getRGB(DPtr<DintArray> rgb, int32_t /*offset*/, int32_t scanlength, int32_t x,
                       int32_t y, int32_t width, int32_t height) {
  // Checked in 64 bits so that x + width cannot wrap; for example, x = 1 with width = INT32_MAX is
  // rejected. The offset argument is not used.
  if (x < 0 || y < 0 || int64_t{x} + width > getWidth() || int64_t{y} + height > getHeight())
    lang::throwException(lang::DExceptionCode::IllegalArgument, kImageRazSource, 187);
  // Wraps the caller's int array as ARGB rows with a stride of scanlength * 4 bytes.
  RasterSurface rows(
      argbRowsOf(*rgb, width, height, int64_t{scanlength} * 4, kImageRazSource, 192));
  // Drawing at (-x, -y) puts source pixel (x, y) at the array's first element, and the array's
  // size clips the rest.
  rows.blitKeyed(-x, -y, &surface(), kKeyColor, nullptr, RasterOrientation::Normal,
                 0.0f);
}

void DImageRaz::clearToKeyColor() {
  // Unlike the other members, a missing surface is ignored here instead of throwing.
  if (!m_surface) return;
  m_transparent = true;
  fillWith(*this, kKeyColor);
}

bool DImageRaz::hasPalette() { return surface().descriptor().palette != nullptr; }

DPtr<DPaletteRaz> DImageRaz::getPalette() {
  RasterPalette* own = surface().descriptor().palette;
  // Only surfaces that carry a palette have one; other images return null.
  if (!own) return nullptr;
  DPtr<DPaletteRaz> copy = new DPaletteRaz(own->count());
  // The caller gets a copy, so editing it changes nothing until it is passed to setPalette.
  copy->raster().assign(*own);
  return copy;
}

bool DImageRaz::setPalette(DPtr<DPaletteRaz> palette) {
  RasterPalette* own = surface().descriptor().palette;
  // Images without a palette return false before the null check, so a null argument does not throw
  // for them.
  if (!own) return false;
  if (!palette) lang::throwNullPointer(nullptr, u"DPaletteRaz", kImageRazSource, 236);
  own->assign(palette->raster());
  return true;
}

DImageRaz& razImageOf(const DPtr<DImage>& image) {
  // Images from any other factory fail the cast and throw, as a null image does.
  auto* raz = dynamic_cast<DImageRaz*>(image.get());
  if (!raz) lang::throwNullPointer(image.get(), u"DImageRaz", kImageRazSource, 0);
  return *raz;
}

}  // namespace tqm::microedition::lcdui
