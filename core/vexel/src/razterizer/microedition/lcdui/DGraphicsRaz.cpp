/*
 * Implements the shape, text, clip, colour and translation calls of the raster graphics context.
 * Each drawing call adds the context's translation to the caller's coordinates with wrapping
 * 32-bit addition, then hands the shape and the current ARGB colour to the surface, which applies
 * its own clip. The clip setters translate too, so the surface clip is always in surface
 * coordinates. The constructor and reset both set the clip to the whole surface; reset also
 * restores the default font, zero translation and opaque black. Text is laid out from the font's
 * measures and drawn one UTF-16 unit at a time.
 */
#include "razterizer/microedition/lcdui/DGraphicsRaz.h"

#include "razterizer/microedition/lcdui/DPaletteRaz.h"
#include "win/microedition/lcdui/DFont.h"

namespace tqm::microedition::lcdui {

namespace {

// Coordinates from callers may sit near the ends of the int range; they wrap as on the device.
int32_t wrappingAdd(int32_t a, int32_t b) {
  // Adding as unsigned is modulo 2^32, so no signed overflow occurs, and the cast back gives the
  // wrapped value: 0x7FFFFFFF plus 1 becomes INT32_MIN.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t kFullCircle = 360;

}  // namespace

DGraphicsRaz::DGraphicsRaz(std::unique_ptr<RasterSurface> surface)
    : m_surface(std::move(surface)), m_font(DFont::getDefaultFont()) {
  const RasterDescriptor& desc = m_surface->descriptor();
  m_surface->setClip({0, 0, desc.width, desc.height});
}

DGraphicsRaz::~DGraphicsRaz() = default;

RasterPoint DGraphicsRaz::translated(int32_t x, int32_t y) const {
  return {wrappingAdd(x, m_translateX), wrappingAdd(y, m_translateY)};
}

void DGraphicsRaz::drawString(DPtr<DString> text, int32_t x, int32_t y, int32_t anchor) {
  RasterPoint at = translated(x, y);
  // An empty clip, zero or negative on either side, means nothing can show, so the font is never
  // asked to measure or draw.
  if (getClipWidth() <= 0 || getClipHeight() <= 0) return;
  const int32_t width = m_font->stringWidth(text);
  const int32_t height = m_font->getHeight();
  // The checks run in order, so LEFT wins when several horizontal bits are set, and no horizontal
  // bit keeps x as given. Example: width 40 with HCENTER moves x from 100 to 80.
  if (anchor & Anchor::LEFT) {
  } else if (anchor & Anchor::RIGHT) {
    at.x -= width;
  } else if (anchor & Anchor::HCENTER) {
    at.x -= width >> 1;
  }
  // TOP or no vertical bit keeps y; BASELINE lifts the top by the ascent so the baseline falls on
  // y. Example: height 15 with BOTTOM moves y from 50 to 35.
  if (anchor & Anchor::TOP) {
  } else if (anchor & Anchor::BOTTOM) {
    at.y -= height;
  } else if (anchor & Anchor::VCENTER) {
    at.y -= height >> 1;
  } else if (anchor & Anchor::BASELINE) {
    at.y -= m_font->getAscent();
  }
  // drawChar returns the advance, which moves the pen; a surrogate pair is drawn as two separate
  // units.
  for (char16_t unit : text->view()) at.x += m_font->drawChar(this, unit, at.x, at.y);
}

void DGraphicsRaz::fillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  RasterPoint at = translated(x, y);
  m_surface->fillRect({at.x, at.y, width, height}, m_color);
}

void DGraphicsRaz::fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                int32_t y3) {
  m_surface->fillTriangle(translated(x1, y1), translated(x2, y2), translated(x3, y3), m_color);
}

void DGraphicsRaz::fillArc(int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t startAngle, int32_t arcAngle) {
  // Only values above 360 are reduced: a start of 400 becomes 40, while negative values pass
  // through unchanged.
  if (startAngle > kFullCircle) startAngle %= kFullCircle;
  if (arcAngle > kFullCircle) arcAngle = kFullCircle;
  RasterPoint at = translated(x, y);
  // Radii are half the bounding box, rounded down, and the centre is the translated corner plus
  // the radii: width 21 at x 0 gives radius 10 and centre x 10.
  RasterPoint radii{width >> 1, height >> 1};
  RasterPoint centre{wrappingAdd(at.x, radii.x), wrappingAdd(at.y, radii.y)};
  m_surface->fillPie(centre, radii, startAngle, arcAngle, m_color);
}

void DGraphicsRaz::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  m_surface->drawLine(translated(x1, y1), translated(x2, y2), m_color);
}

void DGraphicsRaz::drawRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  RasterPoint at = translated(x, y);
  m_surface->drawRect({at.x, at.y, width, height}, m_color);
}

void DGraphicsRaz::drawRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t,
                                 int32_t) {
  // Passes the untranslated coordinates, because drawRect adds the translation itself.
  drawRect(x, y, width, height);
}

void DGraphicsRaz::fillRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t,
                                 int32_t) {
  // As in drawRoundRect, the translation is left to fillRect.
  fillRect(x, y, width, height);
}

void DGraphicsRaz::setClip(int32_t x, int32_t y, int32_t width, int32_t height) {
  RasterPoint at = translated(x, y);
  m_surface->setClip({at.x, at.y, width, height});
}

void DGraphicsRaz::clipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  RasterPoint at = translated(x, y);
  // Intersects with the current clip, so repeated calls can only shrink it, unlike setClip, which
  // replaces it.
  m_surface->setClip(rasterIntersect(m_surface->clip(), {at.x, at.y, width, height}));
}

DPtr<DFont> DGraphicsRaz::getFont() { return m_font; }

void DGraphicsRaz::setFont(DPtr<DFont> font) { m_font = std::move(font); }

void DGraphicsRaz::setColor(int32_t red, int32_t green, int32_t blue) {
  setColor(red, green, blue, 0xFF);
}

// The OR forces alpha to 0xFF whatever the top byte held: 0x123456 becomes 0xFF123456.
void DGraphicsRaz::setColor(int32_t rgb) { m_color = static_cast<uint32_t>(rgb) | 0xFF000000; }

void DGraphicsRaz::setColor(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  // Each colour channel is masked to 0..255, so red 300 becomes 44; alpha keeps only its low 8
  // bits, since the shift drops the rest.
  m_color = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red & 255) << 16 |
            static_cast<uint32_t>(green & 255) << 8 | static_cast<uint32_t>(blue & 255);
}

void DGraphicsRaz::translate(int32_t dx, int32_t dy) {
  m_translateX = wrappingAdd(m_translateX, dx);
  m_translateY = wrappingAdd(m_translateY, dy);
}

void DGraphicsRaz::reset() {
  m_font = DFont::getDefaultFont();
  m_translateX = m_translateY = 0;
  const RasterDescriptor& desc = m_surface->descriptor();
  m_surface->setClip({0, 0, desc.width, desc.height});
  // Colour 0 through setColor(int) is opaque black, the same colour the constructor starts with.
  setColor(0);
}

// Each palette is a new object; the context keeps no reference to it.
DPtr<DPaletteRaz> DGraphicsRaz::createPalette(int32_t count) { return new DPaletteRaz(count); }

DPtr<DPaletteRaz> DGraphicsRaz::createPalette(DPtr<DintArray> colors) {
  return new DPaletteRaz(std::move(colors));
}

DPtr<DPaletteRaz> DGraphicsRaz::createPalette() { return new DPaletteRaz(); }

}  // namespace tqm::microedition::lcdui
