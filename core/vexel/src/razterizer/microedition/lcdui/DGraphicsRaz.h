/*
 * Declares a MIDP-style graphics context that owns its RasterSurface. It keeps the font, an ARGB
 * colour and a wrapping translation itself, but holds the clip only in the surface, so the clip
 * getters read it back from there. Drawing methods translate caller coordinates, image methods
 * place images through placeImage, and shape methods pass m_color. The surface() accessor lets
 * other code draw directly onto the same pixels under the same clip.
 */
#pragma once
// The graphics context over a raster surface: every drawing call ends in one raster-library
// call on the surface, whose clip is the context's clip.
#include <cstdint>
#include <memory>

#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "raster/RasterSurface.h"

namespace tqm::microedition::lcdui {

class DImageRaz;

class DGraphicsRaz : public DGraphics {
 public:
  DOBJECT_CLASS_NAME(DGraphicsRaz)

  // Takes the surface; its clip becomes the whole surface. The default font, no translation,
  // opaque black.
  explicit DGraphicsRaz(std::unique_ptr<RasterSurface> surface);
  ~DGraphicsRaz() override;

  // Blends the image through the per-pixel alpha of alphaImage's surface; placement uses the
  // colour image's size only.
  void drawImageMasked(DPtr<DImage> image, DPtr<DImage> alphaImage, int32_t x, int32_t y,
                       int32_t anchor, int32_t transform) override;
  // Pixel values are looked up in the palette; the key colour is skipped when the image is flagged
  // transparent.
  void drawImagePalette(DPtr<DImage> image, DPtr<DPaletteRaz> palette, int32_t x, int32_t y,
                        int32_t anchor, int32_t transform) override;
  // Keyed, alpha-blended or copied depending on the image's transparency flag and pixel format.
  void drawImage(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                 int32_t transform) override;
  // Copies pixels with no key and no alpha, from a source in the target surface's format.
  void drawImageOpaque(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                       int32_t transform) override;
  // Blends the whole image at one constant alpha, looking colours up in the palette when one is
  // given.
  void drawImageAlpha(DPtr<DImage> image, int32_t x, int32_t y, int32_t alpha, int32_t anchor,
                      int32_t transform, DPtr<DPaletteRaz> palette = nullptr) override;
  // Only keyed images are drawn; a rotation turns about the image's centre.
  void drawImagePaletteRotated(DPtr<DImage> image, DPtr<DPaletteRaz> palette, int32_t x,
                               int32_t y, int32_t anchor, float angle) override;
  void drawImageRotated(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                        float angle) override;
  // Anchored with the font's string width, height and ascent.
  void drawString(DPtr<DString> text, int32_t x, int32_t y, int32_t anchor) override;
  // Draws a transformed sub-rectangle of the image, anchored by its drawn size.
  void drawRegion(DPtr<DImage> image, int32_t xSrc, int32_t ySrc, int32_t width, int32_t height,
                  int32_t transform, int32_t xDst, int32_t yDst, int32_t anchor) override;
  void fillRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                    int32_t y3) override;
  void fillArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
               int32_t arcAngle) override;
  void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void drawRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // Corners are square: the arc sizes are not used.
  void drawRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                     int32_t arcHeight) override;
  void fillRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                     int32_t arcHeight) override;
  // Tints the image's pixels with the colour; blend modes outside 0..3 act as 3.
  void drawMask(int32_t color, DPtr<DImage> image, int32_t x, int32_t y, int32_t blendMode,
                int32_t anchor, int32_t transform) override;
  // Drawn at (x, y) of the surface, without the translation, from element 0 whatever the
  // offset.
  void drawRGB(DPtr<DintArray> rgb, int32_t offset, int32_t scanlength, int32_t x, int32_t y,
               int32_t width, int32_t height, bool processAlpha) override;
  // The planes start at the given offsets; U and V share one offset and one pitch. The translation
  // is applied, but no anchor.
  void drawYUV(const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane,
               int32_t yOffset, int32_t uvOffset, int32_t yPitch, int32_t uvPitch, int32_t x,
               int32_t y, int32_t width, int32_t height) override;
  // Anchored by the stream's frame size without the translation; the stream then draws itself
  // through this context.
  void drawVideoFrame(DPtr<video::DVideoStream> stream, int32_t x, int32_t y,
                      int32_t anchor) override;
  // The clip in surface coordinates: the translation is not taken off.
  int32_t getClipX() override { return m_surface->clip().x; }
  int32_t getClipY() override { return m_surface->clip().y; }
  int32_t getClipWidth() override { return m_surface->clip().width; }
  int32_t getClipHeight() override { return m_surface->clip().height; }
  // Replaces the clip with the translated rectangle; no intersection with the surface bounds is
  // made here.
  void setClip(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void clipRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
  DPtr<DFont> getFont() override;
  void setFont(DPtr<DFont> font) override;
  // Drops the alpha byte, so an ARGB of 0x80FF0000 reads back as 0xFF0000.
  int32_t getColor() override { return static_cast<int32_t>(m_color & 0xFFFFFF); }
  void setColor(int32_t red, int32_t green, int32_t blue) override;
  void setColor(int32_t rgb) override;
  int32_t getARGBColor() override { return static_cast<int32_t>(m_color); }
  void setColor(int32_t red, int32_t green, int32_t blue, int32_t alpha) override;
  // Keeps alpha as given, unlike setColor(int), which forces it to opaque.
  void setARGBColor(int32_t argb) override { m_color = static_cast<uint32_t>(argb); }
  // Accumulates with wrapping addition, so two calls add their offsets.
  void translate(int32_t dx, int32_t dy) override;
  int32_t getTranslateX() override { return m_translateX; }
  int32_t getTranslateY() override { return m_translateY; }
  void reset() override;
  DPtr<DPaletteRaz> createPalette(int32_t count) override;
  DPtr<DPaletteRaz> createPalette(DPtr<DintArray> colors) override;
  DPtr<DPaletteRaz> createPalette() override;

  // Gives direct access to the pixels; drawing through it bypasses translation and colour but not
  // the clip.
  RasterSurface& surface() { return *m_surface; }

 private:
  // The surface corner where an image operation draws: translated, then anchored with the
  // drawn size (image sides exchanged by transforms 4 to 7).
  RasterPoint placeImage(DImageRaz& image, int32_t x, int32_t y, int32_t anchor,
                         int32_t transform) const;
  RasterPoint translated(int32_t x, int32_t y) const;
  void drawRotated(DImageRaz& image, RasterPalette* palette, int32_t x, int32_t y,
                   int32_t anchor, float angle);

  // Owned exclusively; its clip is the only copy of the context's clip.
  std::unique_ptr<RasterSurface> m_surface;
  DPtr<DFont> m_font;
  // ARGB with alpha in the top byte; starts as opaque black.
  uint32_t m_color = 0xFF000000;
  // The sum of all translate calls since construction or reset, wrapped to 32 bits.
  int32_t m_translateX = 0;
  int32_t m_translateY = 0;
};

}  // namespace tqm::microedition::lcdui
