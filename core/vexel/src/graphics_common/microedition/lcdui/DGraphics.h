/*
 * Declares only pure virtual operations, so every drawing target supplies the whole set and
 * callers see one interface whatever the target. Anchor values are distinct single bits, so one
 * anchor argument can carry two of them together, such as LEFT | TOP = 20. Transform numbers pick
 * one of eight mirror and rotation cases for the image-drawing calls.
 */
#pragma once
// The drawing interface: a colour, a font, a translation and a clip, and operations that draw
// shapes, text, images, image regions, raw colours and YUV planes into one target. Image,
// palette, string, array and stream arguments are counted references the callee releases.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"

namespace tqm::microedition::video {
// Only named in signatures here, so a declaration is enough.
class DVideoStream;
}

namespace tqm::microedition::lcdui {

using lang::DintArray;
using lang::DPtr;
using lang::DString;

// Forward declarations: this header only names these types in parameters and results.
class DFont;
class DImage;
class DPaletteRaz;

namespace Anchor {
// Each value is its own power of two, from 1 up to 64, so no combination of them can equal a
// single other one.
inline constexpr int32_t HCENTER = 1;
inline constexpr int32_t VCENTER = 2;
inline constexpr int32_t LEFT = 4;
inline constexpr int32_t RIGHT = 8;
inline constexpr int32_t TOP = 16;
inline constexpr int32_t BOTTOM = 32;
inline constexpr int32_t BASELINE = 64;  // text only
}  // namespace Anchor

// Image transforms; 4 to 7 turn the image on its side.
namespace Transform {
// Bit 4 is set in exactly the sideways transforms 4 to 7: ROT90 is 5 = 4 | 1, while ROT180 is 3
// and has no bit 4.
inline constexpr int32_t NONE = 0;
inline constexpr int32_t MIRROR_ROT180 = 1;
inline constexpr int32_t MIRROR = 2;
inline constexpr int32_t ROT180 = 3;
inline constexpr int32_t MIRROR_ROT270 = 4;
inline constexpr int32_t ROT90 = 5;
inline constexpr int32_t ROT270 = 6;
inline constexpr int32_t MIRROR_ROT90 = 7;
}  // namespace Transform

// Every member is abstract, so instances come from concrete targets, such as the context
// DImage::getGraphics returns.
class DGraphics : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(DGraphics)

  virtual void drawImageMasked(DPtr<DImage> image, DPtr<DImage> alphaImage, int32_t x, int32_t y,
                               int32_t anchor, int32_t transform) = 0;
  virtual void drawImagePalette(DPtr<DImage> image, DPtr<DPaletteRaz> palette, int32_t x,
                                int32_t y, int32_t anchor, int32_t transform) = 0;
  virtual void drawImage(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                         int32_t transform) = 0;
  virtual void drawImageOpaque(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                               int32_t transform) = 0;
  // The default palette belongs to the static type: a call through a derived class's pointer uses
  // that class's default instead.
  virtual void drawImageAlpha(DPtr<DImage> image, int32_t x, int32_t y, int32_t alpha,
                              int32_t anchor, int32_t transform,
                              DPtr<DPaletteRaz> palette = nullptr) = 0;
  virtual void drawImagePaletteRotated(DPtr<DImage> image, DPtr<DPaletteRaz> palette, int32_t x,
                                       int32_t y, int32_t anchor, float angle) = 0;
  virtual void drawImageRotated(DPtr<DImage> image, int32_t x, int32_t y, int32_t anchor,
                                float angle) = 0;
  virtual void drawString(DPtr<DString> text, int32_t x, int32_t y, int32_t anchor) = 0;
  virtual void drawRegion(DPtr<DImage> image, int32_t xSrc, int32_t ySrc, int32_t width,
                          int32_t height, int32_t transform, int32_t xDst, int32_t yDst,
                          int32_t anchor) = 0;
  virtual void fillRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                            int32_t y3) = 0;
  virtual void fillArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                       int32_t arcAngle) = 0;
  virtual void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  virtual void drawRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void drawRoundRect(int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t arcWidth, int32_t arcHeight) = 0;
  virtual void fillRoundRect(int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t arcWidth, int32_t arcHeight) = 0;
  virtual void drawMask(int32_t color, DPtr<DImage> image, int32_t x, int32_t y,
                        int32_t blendMode, int32_t anchor, int32_t transform) = 0;
  virtual void drawRGB(DPtr<DintArray> rgb, int32_t offset, int32_t scanlength, int32_t x,
                       int32_t y, int32_t width, int32_t height, bool processAlpha) = 0;
  // The planes are plain pointers, not counted references, so the release rule for arguments does
  // not cover them.
  virtual void drawYUV(const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane,
                       int32_t yOffset, int32_t uvOffset, int32_t yPitch, int32_t uvPitch,
                       int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  // Draws the stream's current frame, placed by the same anchor flags as images.
  virtual void drawVideoFrame(DPtr<video::DVideoStream> stream, int32_t x, int32_t y,
                              int32_t anchor) = 0;
  // The clip is read one edge at a time, so saving it for a later setClip needs all four getters.
  virtual int32_t getClipX() = 0;
  virtual int32_t getClipY() = 0;
  virtual int32_t getClipWidth() = 0;
  virtual int32_t getClipHeight() = 0;
  // Both calls take a rectangle in the same x, y, width, height order.
  virtual void setClip(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void clipRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual DPtr<DFont> getFont() = 0;
  virtual void setFont(DPtr<DFont> font) = 0;
  virtual int32_t getColor() = 0;
  // Colour is set through four calls: three setColor overloads, one taking channels, one taking a
  // packed int and one taking channels with alpha, plus setARGBColor.
  virtual void setColor(int32_t red, int32_t green, int32_t blue) = 0;
  virtual void setColor(int32_t rgb) = 0;
  // getColor and getARGBColor give the colour packed in an int32_t.
  virtual int32_t getARGBColor() = 0;
  virtual void setColor(int32_t red, int32_t green, int32_t blue, int32_t alpha) = 0;
  virtual void setARGBColor(int32_t argb) = 0;
  // translate takes only a change, so restoring an earlier origin needs getTranslateX and
  // getTranslateY read beforehand.
  virtual void translate(int32_t dx, int32_t dy) = 0;
  virtual int32_t getTranslateX() = 0;
  virtual int32_t getTranslateY() = 0;
  virtual void reset() = 0;
  // The DPaletteRaz these return is the type that drawImagePalette, drawImagePaletteRotated and
  // drawImageAlpha take.
  virtual DPtr<DPaletteRaz> createPalette(int32_t count) = 0;
  virtual DPtr<DPaletteRaz> createPalette(DPtr<DintArray> colors) = 0;
  virtual DPtr<DPaletteRaz> createPalette() = 0;
};

}  // namespace tqm::microedition::lcdui
