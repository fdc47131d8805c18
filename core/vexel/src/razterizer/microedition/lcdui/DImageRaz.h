#pragma once
// The image of the runtime: its pixels live in a raster surface that the image owns.
#include <cstdint>
#include <memory>

#include "graphics_common/microedition/lcdui/DImage.h"
#include "raster/RasterAlphaRuns.h"
#include "raster/RasterSurface.h"

namespace tqm::microedition::lcdui {

inline constexpr uint32_t kKeyColor = 0xFF00FF;

class DImageRaz : public DImage {
 public:
  DOBJECT_CLASS_NAME(DImageRaz)

  // A white image of the raster format, named "(DImageRaz) Size: <w>x<h>"; throws
  // DNullPointerException when the pixels cannot be had.
  static DPtr<DImageRaz> createImage(int32_t width, int32_t height, int32_t format);
  // The same in RGB565.
  static DPtr<DImageRaz> createImage(int32_t width, int32_t height);
  // Named like a new image but not filled: for decoders, which write every pixel.
  static DPtr<DImageRaz> createUnfilled(int32_t width, int32_t height, int32_t format);
  // An unnamed image over a surface made elsewhere; a surface without pixels throws
  // DNullPointerException.
  static DPtr<DImageRaz> adopt(std::unique_ptr<RasterSurface> surface);

  DPtr<DGraphics> getGraphics() override;
  int32_t getHeight() override { return surface().descriptor().height; }
  int32_t getWidth() override { return surface().descriptor().width; }
  bool isMutable() override { return true; }
  void getRGB(DPtr<DintArray> rgb, int32_t offset, int32_t scanlength, int32_t x, int32_t y,
              int32_t width, int32_t height) override;
  void clearToKeyColor() override;
  bool hasPalette() override;
  DPtr<DPaletteRaz> getPalette() override;
  bool setPalette(DPtr<DPaletteRaz> palette) override;
  int32_t getFrameDelay() override { return m_frameDelay; }
  DPtr<DString> getName() override { return m_name; }

  void setName(DPtr<DString> name) { m_name = std::move(name); }
  // Set when pixels carry the colour key 0xFF00FF, which drawing skips.
  bool isTransparent() const { return m_transparent; }
  void setTransparent(bool transparent) { m_transparent = transparent; }
  void setFrameDelay(int32_t milliseconds) { m_frameDelay = milliseconds; }
  // Throws DNullPointerException when the image has no surface.
  RasterSurface& surface() const;
  // Converts an ARGB8888 image to RGB565 once, so that plain copies onto the RGB565 screen are
  // row copies. An image that a graphics context was had for stays unconverted: the context
  // may draw into it at any time.
  void convertForScreen();
  // What a plain copy into a surface of `targetFormat` reads: the conversion when there is one
  // and the target is RGB565, else the image's own surface.
  const RasterSurface& copySource(int targetFormat) const;
  // The runs of a converted image (see RasterAlphaRuns), made at its first blended draw so that
  // images only ever copied do not hold them; null without a conversion.
  const RasterAlphaRuns* alphaRuns();

 private:
  explicit DImageRaz(std::unique_ptr<RasterSurface> surface) : m_surface(std::move(surface)) {}

  std::unique_ptr<RasterSurface> m_surface;
  std::unique_ptr<RasterSurface> m_rgb565;
  std::unique_ptr<RasterAlphaRuns> m_runs;  // over m_rgb565, so dropped first
  bool m_drawnInto = false;
  bool m_transparent = false;
  int32_t m_frameDelay = 0;
};

// The raster image behind an image argument; null and foreign images throw
// DNullPointerException.
DImageRaz& razImageOf(const DPtr<DImage>& image);

}  // namespace tqm::microedition::lcdui
