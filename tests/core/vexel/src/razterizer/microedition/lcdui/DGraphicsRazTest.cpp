/*
 * Checks the raster DGraphics by drawing into small DImageRaz surfaces and reading their raw
 * pixels back. The tests cover anchors and transforms of five image calls, key-colour
 * transparency, ARGB images converted for the screen, palette images, regions against pre-cropped
 * copies, clip and colour state, shape normalisation, RGB and YUV data, video frames and text
 * placement. Most tests make a target with filled(), draw through its graphics, then compare
 * pixelsOf() output or the inkBox() of changed pixels with expected values. numbered() makes
 * sources in which each pixel holds its own raw value, so a misplaced pixel changes the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/microedition/video/DVideoStream.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"
#include "razterizer/microedition/lcdui/DPaletteRaz.h"
#include "support/GraphicsScope.h"
#include "support/ImagePixels.h"
#include "support/Thrown.h"
#include "win/microedition/lcdui/DFont.h"

namespace {

using tqm::lang::DintArray;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DFont;
using tqm::microedition::lcdui::DGraphics;
using tqm::microedition::lcdui::DImage;
using tqm::microedition::lcdui::DImageRaz;
using tqm::microedition::lcdui::DPaletteRaz;
using tqm::microedition::video::DVideoStream;
namespace Anchor = tqm::microedition::lcdui::Anchor;
namespace Code = tqm::lang::DExceptionCode;

// The bounds are inclusive and start inverted, so the first ink pixel sets all four sides. A
// surface with no ink keeps this inverted default.
struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
  bool operator==(const Box&) const = default;
};

// Lets gtest print a Box as (left,top)-(right,bottom) when an expectation fails.
std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}

// The smallest box around the pixels that differ from `background`.
Box inkBox(DImageRaz& image, uint32_t background) {
  // Compares stored raw values, so background must be given as the surface stores it. The 0 used
  // by the tests matches a filled(…, 0) target.
  Box box;
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x)
      if (pixelAt(image, x, y) != background)
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
  return box;
}

class DGraphicsRazTest : public ::testing::Test {
 protected:
  // Fills through the image's own graphics, so the stored value is whatever the surface format
  // makes of color. For example, 0x00FF00 reads back as 0x07E0.
  static DPtr<DImageRaz> filled(int width, int height, int color) {
    DPtr<DImageRaz> image = DImageRaz::createImage(width, height);
    DPtr<DGraphics> g = image->getGraphics();
    g->setColor(color);
    g->fillRect(0, 0, width, height);
    return image;
  }

  // Pixel (x, y) holds x + 32 y, so every source pixel can be told apart.
  static DPtr<DImageRaz> numbered(int width, int height) {
    // Writes 16-bit values straight into surface memory, so it relies on createImage's default
    // format using two bytes per pixel. The values stay distinct only while width is at most 32.
    DPtr<DImageRaz> image = DImageRaz::createImage(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        reinterpret_cast<uint16_t*>(pixelRow(*image, y))[x] = static_cast<uint16_t>(x + 32 * y);
    return image;
  }

  static uint8_t* pixelRow(DImageRaz& image, int y) {
    const RasterDescriptor& desc = image.surface().descriptor();
    // pitch is the byte distance between rows, so row y starts y * pitch bytes after the first.
    return static_cast<uint8_t*>(desc.pixels) + y * desc.pitch;
  }

  GraphicsScope graphics;
  DebugCapture quiet;
};

TEST_F(DGraphicsRazTest, ImagesLandWhereTheirAnchorSays) {
  using Draw = std::function<void(DGraphics&, DPtr<DImage>, int x, int y, int anchor, int t)>;
  // All five calls should place the image alike: drawImageAlpha at full alpha 255, drawImageMasked
  // with the image as its own mask, and drawMask with an opaque colour.
  const std::vector<std::pair<const char*, Draw>> operations = {
      {"drawImage", [](DGraphics& g, DPtr<DImage> i, int x, int y, int a, int t) {
         g.drawImage(i, x, y, a, t);
       }},
      {"drawImageOpaque", [](DGraphics& g, DPtr<DImage> i, int x, int y, int a, int t) {
         g.drawImageOpaque(i, x, y, a, t);
       }},
      {"drawImageAlpha", [](DGraphics& g, DPtr<DImage> i, int x, int y, int a, int t) {
         g.drawImageAlpha(i, x, y, 255, a, t);
       }},
      {"drawImageMasked", [](DGraphics& g, DPtr<DImage> i, int x, int y, int a, int t) {
         g.drawImageMasked(i, i, x, y, a, t);
       }},
      {"drawMask", [](DGraphics& g, DPtr<DImage> i, int x, int y, int a, int t) {
         g.drawMask(0xFF0000FF, i, x, y, 1, a, t);
       }},
  };
  struct Case {
    int width, height, x, y, anchor, transform;
    Box expected;
  };
  // In the first case, a 21 by 11 image centred on (100, 50) gives left 100 - 21/2 = 90, right 90
  // + 20 = 110, top 50 - 5 = 45 and bottom 55. Anchor 0 acts like LEFT | TOP. With RIGHT and
  // HCENTER both set, RIGHT wins: 100 - 21 = 79. Transforms 4 to 7 turn the 10 by 20 image into 20
  // by 10, while transform 1 keeps its shape.
  const Case cases[] = {
      {21, 11, 100, 50, Anchor::HCENTER | Anchor::VCENTER, 0, {90, 45, 110, 55}},
      {21, 11, 100, 50, Anchor::LEFT | Anchor::TOP, 0, {100, 50, 120, 60}},
      {21, 11, 100, 50, 0, 0, {100, 50, 120, 60}},
      {21, 11, 100, 50, Anchor::RIGHT | Anchor::HCENTER | Anchor::BOTTOM, 3, {79, 39, 99, 49}},
      {10, 20, 100, 100, Anchor::RIGHT | Anchor::BOTTOM, 4, {80, 90, 99, 99}},
      {10, 20, 100, 100, Anchor::RIGHT | Anchor::BOTTOM, 5, {80, 90, 99, 99}},
      {10, 20, 100, 100, Anchor::RIGHT | Anchor::BOTTOM, 6, {80, 90, 99, 99}},
      {10, 20, 100, 100, Anchor::RIGHT | Anchor::BOTTOM, 7, {80, 90, 99, 99}},
      {10, 20, 100, 100, Anchor::RIGHT | Anchor::BOTTOM, 1, {90, 80, 99, 99}},
  };
  for (const auto& [name, draw] : operations) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << name << " transform " << c.transform << " anchor "
                                      << c.anchor);
      DPtr<DImageRaz> target = filled(200, 120, 0);
      DPtr<DGraphics> g = target->getGraphics();
      draw(*g, filled(c.width, c.height, 0x00FF00), c.x, c.y, c.anchor, c.transform);
      EXPECT_EQ(inkBox(*target, 0), c.expected);
      // The translation moves every image operation.
      DPtr<DImageRaz> moved = filled(220, 140, 0);
      DPtr<DGraphics> translated = moved->getGraphics();
      translated->translate(7, 9);
      draw(*translated, filled(c.width, c.height, 0x00FF00), c.x, c.y, c.anchor, c.transform);
      Box shifted = {c.expected.left + 7, c.expected.top + 9, c.expected.right + 7,
                     c.expected.bottom + 9};
      EXPECT_EQ(inkBox(*moved, 0), shifted);
    }
  }
}

TEST_F(DGraphicsRazTest, OnlyTransparentImagesSkipTheKeyColour) {
  DPtr<DImageRaz> sprite = filled(2, 1, 0x00FF00);
  // Gives the second pixel the raw value 0xF81F, which the transparent draw below skips.
  reinterpret_cast<uint16_t*>(pixelRow(*sprite, 0))[1] = 0xF81F;
  DPtr<DImageRaz> target = filled(2, 1, 0);
  target->getGraphics()->drawImage(sprite, 0, 0, 0, 0);
  EXPECT_EQ(pixelsOf(*target), (std::vector<uint32_t>{0x07E0, 0xF81F}));
  sprite->setTransparent(true);
  DPtr<DImageRaz> keyed = filled(2, 1, 0);
  keyed->getGraphics()->drawImage(sprite, 0, 0, 0, 0);
  // With the flag set, the 0xF81F pixel is skipped and the black target shows through.
  EXPECT_EQ(pixelsOf(*keyed), (std::vector<uint32_t>{0x07E0, 0x0000}));
  // Rotated drawing needs the key: an image without the flag is not drawn.
  sprite->setTransparent(false);
  DPtr<DImageRaz> rotated = filled(2, 1, 0);
  rotated->getGraphics()->drawImageRotated(sprite, 0, 0, 0, 1.0f);
  EXPECT_EQ(pixelsOf(*rotated), (std::vector<uint32_t>{0, 0}));
  // A null image is compared against expectNullDereference() rather than a NullPointer code.
  EXPECT_EQ(thrownBy([&] { rotated->getGraphics()->drawImage(nullptr, 0, 0, 0, 0); }),
            expectNullDereference());
}

// An ARGB image converted for the screen copies opaquely as if converted at each draw, at
// every transform, and shows what a graphics context later draws into it.
TEST_F(DGraphicsRazTest, ImagesConvertedForTheScreenShowTheirCurrentPixels) {
  // A 5 by 3 ARGB source with alpha 0x40 and a colour that differs at each (x, y).
  const auto argbNumbered = [] {
    DPtr<DImageRaz> image = DImageRaz::createUnfilled(5, 3, RasterFormat::Argb8888);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        reinterpret_cast<uint32_t*>(pixelRow(*image, y))[x] =
            0x40000000u | static_cast<uint32_t>(x * 0x3F0000 + y * 0x5F00 + x * y * 0x1D + 7);
    return image;
  };
  DPtr<DImageRaz> converted = argbNumbered();
  converted->convertForScreen();
  DPtr<DImageRaz> plain = argbNumbered();
  // The converted and the unconverted image must give the same copy at all eight transforms. The 8
  // by 8 target holds the 5 by 3 or 3 by 5 result drawn at (1, 2).
  for (int transform = 0; transform < 8; ++transform) {
    SCOPED_TRACE(transform);
    DPtr<DImageRaz> fromConverted = filled(8, 8, 0);
    DPtr<DImageRaz> fromPlain = filled(8, 8, 0);
    fromConverted->getGraphics()->drawImageOpaque(converted, 1, 2, 0, transform);
    fromPlain->getGraphics()->drawImageOpaque(plain, 1, 2, 0, transform);
    EXPECT_EQ(pixelsOf(*fromConverted), pixelsOf(*fromPlain));
  }
  DPtr<DGraphics> painter = converted->getGraphics();
  // The graphics context is taken before the second conversion and used after it. The draw below
  // must still show its green fill: 0x07E0 on all 15 pixels.
  converted->convertForScreen();
  painter->setColor(0x00FF00);
  painter->fillRect(0, 0, 5, 3);
  DPtr<DImageRaz> target = filled(5, 3, 0);
  target->getGraphics()->drawImageOpaque(converted, 0, 0, 0, 0);
  EXPECT_EQ(pixelsOf(*target), std::vector<uint32_t>(15, 0x07E0));
}

// Blended draws of a converted ARGB image (which go through its runs) look as they do from
// the same pixels unconverted, and show what a graphics context draws into it after the runs
// were made.
TEST_F(DGraphicsRazTest, ConvertedImagesBlendTheirCurrentPixels) {
  const auto sprite = [] {
    DPtr<DImageRaz> image = DImageRaz::createUnfilled(30, 4, RasterFormat::Argb8888);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 30; ++x) {
        // Columns 0 to 8 are fully transparent, 9 to 19 opaque, and 20 to 29 partly transparent
        // with varying alpha.
        const uint32_t alpha =
            x < 9 ? 0 : x < 20 ? 255 : static_cast<uint32_t>(x * 37 + y * 11) & 0xFF;
        reinterpret_cast<uint32_t*>(pixelRow(*image, y))[x] =
            alpha << 24 | static_cast<uint32_t>(x * 0x0B0700 + y * 0x3F + 5);
      }
    return image;
  };
  // The draws are drawImage at (1, 2), drawImageAlpha at alpha 128 hanging 3 pixels off the left
  // edge, and drawRegion of the 24 by 3 area at (4, 1) placed at (2, 3).
  const std::function<void(DGraphics&, DPtr<DImage>)> draws[] = {
      [](DGraphics& g, DPtr<DImage> image) { g.drawImage(image, 1, 2, 0, 0); },
      [](DGraphics& g, DPtr<DImage> image) { g.drawImageAlpha(image, -3, 1, 128, 0, 0, nullptr); },
      [](DGraphics& g, DPtr<DImage> image) { g.drawRegion(image, 4, 1, 24, 3, 0, 2, 3, 0); },
  };
  const auto drawnBy = [&](DPtr<DImageRaz> image) {
    std::vector<std::vector<uint32_t>> screens;
    for (const auto& draw : draws) {
      // The numbered backdrop gives each target pixel its own value, so a wrong blend shows
      // against it.
      DPtr<DImageRaz> screen = numbered(32, 8);
      draw(*screen->getGraphics(), image);
      screens.push_back(pixelsOf(*screen));
    }
    return screens;
  };
  DPtr<DImageRaz> converted = sprite();
  converted->convertForScreen();
  DPtr<DImageRaz> plain = sprite();
  EXPECT_EQ(drawnBy(converted), drawnBy(plain));
  // Paints the same green rectangle into both images after the conversion. Later draws of the
  // converted image must show it.
  for (DImageRaz* image : {converted.get(), plain.get()}) {
    DPtr<DGraphics> painter = image->getGraphics();
    painter->setColor(0x00FF00);
    painter->fillRect(2, 1, 20, 2);
  }
  EXPECT_EQ(drawnBy(converted), drawnBy(plain));
}

TEST_F(DGraphicsRazTest, PaletteImagesDrawThroughTheGivenColours) {
  DPtr<DImageRaz> indexed = DImageRaz::createImage(2, 1, RasterFormat::Index8);
  // Pixel 1 gets palette index 1, and the test expects pixel 0 to read as index 0.
  pixelRow(*indexed, 0)[1] = 1;
  DPtr<DPaletteRaz> colors = new DPaletteRaz(2);
  colors->setColor(0, 0xFF0000);
  colors->setColor(1, 0x0000FF);
  DPtr<DImageRaz> target = filled(2, 1, 0);
  target->getGraphics()->drawImagePalette(indexed, colors, 0, 0, 0, 0);
  EXPECT_EQ(pixelsOf(*target), (std::vector<uint32_t>{0xF800, 0x001F}));
  EXPECT_EQ(thrownBy([&] { target->getGraphics()->drawImagePalette(indexed, nullptr, 0, 0, 0, 0); })
                .code,
            Code::NullPointer);
}

// A region drawn with any transform and anchor, through a translation and a clip, looks like
// the same pixels cut out first and drawn whole.
TEST_F(DGraphicsRazTest, RegionsMatchPreCroppedImages) {
  DPtr<DImageRaz> source = numbered(7, 5);
  const int xSrc = 2, ySrc = 1, width = 4, height = 3;
  DPtr<DImageRaz> cropped = DImageRaz::createImage(width, height);
  // Drawing the source at (-2, -1) into a 4 by 3 image keeps exactly the pixels from (2, 1) to (5,
  // 3).
  cropped->getGraphics()->drawImage(source, -xSrc, -ySrc, 0, 0);
  for (int transform = 0; transform < 8; ++transform) {
    for (int anchor : {0, Anchor::HCENTER | Anchor::VCENTER, Anchor::RIGHT | Anchor::BOTTOM}) {
      SCOPED_TRACE(testing::Message() << "transform " << transform << " anchor " << anchor);
      DPtr<DImageRaz> byRegion = filled(20, 16, 0xFFFF00);
      DPtr<DImageRaz> byCrop = filled(20, 16, 0xFFFF00);
      for (auto* target : {byRegion.get(), byCrop.get()}) {
        DPtr<DGraphics> g = target->getGraphics();
        // The clip given as (4, 3) is stored as (7, 5) in surface coordinates because of the (3,
        // 2) translation.
        g->translate(3, 2);
        g->setClip(4, 3, 9, 7);
        if (target == byRegion.get())
          g->drawRegion(source, xSrc, ySrc, width, height, transform, 6, 5, anchor);
        else
          g->drawImage(cropped, 6, 5, anchor, transform);
        EXPECT_EQ(g->getClipX(), 7);  // the clip is back as it was
        EXPECT_EQ(g->getClipWidth(), 9);
        EXPECT_EQ(g->getClipHeight(), 7);
      }
      EXPECT_EQ(pixelsOf(*byRegion), pixelsOf(*byCrop));
    }
  }
}

TEST_F(DGraphicsRazTest, ClipIsKeptInSurfaceCoordinates) {
  DPtr<DImageRaz> target = filled(50, 40, 0);
  DPtr<DGraphics> g = target->getGraphics();
  g->translate(10, 10);
  g->setClip(0, 0, 5, 5);
  // The clip getters report surface coordinates: (0, 0) under a (10, 10) translation reads back as
  // (10, 10).
  EXPECT_EQ((std::vector{g->getClipX(), g->getClipY(), g->getClipWidth(), g->getClipHeight()}),
            (std::vector{10, 10, 5, 5}));
  // In surface terms this is (12, 5) to (22, 15). Intersected with (10, 10) to (15, 15), it gives
  // x 12, y 10, width 3 and height 5.
  g->clipRect(2, -5, 10, 10);
  EXPECT_EQ((std::vector{g->getClipX(), g->getClipY(), g->getClipWidth(), g->getClipHeight()}),
            (std::vector{12, 10, 3, 5}));
  g->setClip(35, 25, 100, 100);  // cut to the surface
  // (35, 25) translates to (45, 35), and the 100 by 100 clip there is cut to the 50 by 40 surface,
  // leaving 5 by 5.
  EXPECT_EQ((std::vector{g->getClipX(), g->getClipY(), g->getClipWidth(), g->getClipHeight()}),
            (std::vector{45, 35, 5, 5}));
  g->setColor(0xFFFFFF);
  g->fillRect(-10, -10, 100, 100);
  // The oversized fill is held to the clip, so ink covers only 45..49 by 35..39.
  EXPECT_EQ(inkBox(*target, 0), (Box{45, 35, 49, 39}));
  g->reset();
  // reset restores the full-surface clip, zero translation and opaque black.
  EXPECT_EQ((std::vector{g->getClipX(), g->getClipY(), g->getClipWidth(), g->getClipHeight(),
                         g->getTranslateX(), g->getARGBColor()}),
            (std::vector{0, 0, 50, 40, 0, static_cast<int>(0xFF000000)}));
}

TEST_F(DGraphicsRazTest, Colours) {
  DPtr<DGraphics> g = filled(1, 1, 0)->getGraphics();
  g->setColor(0x123456);
  EXPECT_EQ(static_cast<uint32_t>(g->getARGBColor()), 0xFF123456u);
  g->setColor(1, 2, 3, 0x80);
  EXPECT_EQ(static_cast<uint32_t>(g->getARGBColor()), 0x80010203u);
  // getColor drops the alpha.
  EXPECT_EQ(g->getColor(), 0x010203);
  // Each component is cut to its low 8 bits: 0x1FF gives 0xFF, -1 gives 0xFF and 0x100 gives 0x00,
  // with alpha 0xFF.
  g->setColor(0x1FF, -1, 0x100);
  EXPECT_EQ(static_cast<uint32_t>(g->getARGBColor()), 0xFFFFFF00u);
  g->setARGBColor(0x01020304);
  EXPECT_EQ(g->getARGBColor(), 0x01020304);
}

TEST_F(DGraphicsRazTest, ShapesFollowTheirNormalisations) {
  auto drawn = [&](const std::function<void(DGraphics&)>& draw) {
    DPtr<DImageRaz> target = filled(40, 40, 0);
    DPtr<DGraphics> g = target->getGraphics();
    g->setColor(0xFFFFFF);
    g->translate(10, 10);
    draw(*g);
    return pixelsOf(*target);
  };
  // A start angle of 370 draws like 10, and an arc of 400 draws like the full 360.
  EXPECT_EQ(drawn([](DGraphics& g) { g.fillArc(0, 0, 10, 10, 370, 400); }),
            drawn([](DGraphics& g) { g.fillArc(0, 0, 10, 10, 10, 360); }));
  // A negative arc sweeps the other way, so -90 and 90 fill different pixels.
  EXPECT_NE(drawn([](DGraphics& g) { g.fillArc(0, 0, 10, 10, 0, -90); }),
            drawn([](DGraphics& g) { g.fillArc(0, 0, 10, 10, 0, 90); }));
  // At this size, corner arcs of 4 give exactly the pixels of the plain rectangle.
  EXPECT_EQ(drawn([](DGraphics& g) { g.drawRoundRect(0, 0, 10, 10, 4, 4); }),
            drawn([](DGraphics& g) { g.drawRect(0, 0, 10, 10); }));
  EXPECT_EQ(drawn([](DGraphics& g) { g.fillRoundRect(1, 2, 10, 10, 4, 4); }),
            drawn([](DGraphics& g) { g.fillRect(1, 2, 10, 10); }));
}

TEST_F(DGraphicsRazTest, RgbDataIgnoresTheTranslationAndIsChecked) {
  DPtr<DImageRaz> target = filled(8, 8, 0);
  DPtr<DGraphics> g = target->getGraphics();
  // The fill at (0, 0) lands at (5, 5), but drawRGB below places its data at (0, 0) regardless of
  // the translation.
  g->translate(5, 5);
  g->setColor(0xFFFFFF);
  g->fillRect(0, 0, 1, 1);
  DPtr<DintArray> rgb = new DintArray(2, 0, static_cast<int>(0xFF0000FF), 0x00FF00FF);
  g->drawRGB(rgb, 0, 2, 0, 0, 2, 1, false);  // the second is the key and skipped
  EXPECT_EQ(pixelAt(*target, 0, 0), 0x001Fu);
  EXPECT_EQ(pixelAt(*target, 1, 0), 0x0000u);
  EXPECT_EQ(pixelAt(*target, 5, 5), 0xFFFFu);
  g->drawRGB(new DintArray(1, 0, 0x80FFFFFF), 0, 1, 0, 1, 1, 1, true);
  EXPECT_EQ(pixelAt(*target, 0, 1), 0x7BEFu);  // half of white over black
  // Two rows at scan length 2 need four elements, but the array holds two.
  EXPECT_EQ(thrownBy([&] { g->drawRGB(rgb, 0, 2, 0, 0, 2, 2, false); }).code,
            Code::ArrayIndexOutOfBounds);
  // A scan length of -1 puts the second row before the start of the array.
  EXPECT_EQ(thrownBy([&] { g->drawRGB(rgb, 0, -1, 0, 0, 1, 2, false); }).code,
            Code::ArrayIndexOutOfBounds);
  EXPECT_EQ(thrownBy([&] { g->drawRGB(nullptr, 0, 1, 0, 0, 1, 1, false); }).code,
            Code::NullPointer);
}

TEST_F(DGraphicsRazTest, YuvPlanesAreTranslated) {
  DPtr<DImageRaz> target = filled(4, 4, 0);
  DPtr<DGraphics> g = target->getGraphics();
  g->translate(1, 2);
  const uint8_t y[4] = {235, 235, 235, 235}, u[1] = {128}, v[1] = {128};
  // The 2 by 2 output drawn at (0, 0) lands at (1, 2) to (2, 3), moved by the translation.
  g->drawYUV(y, u, v, 0, 0, 2, 1, 0, 0, 2, 2);
  EXPECT_EQ(inkBox(*target, 0), (Box{1, 2, 2, 3}));
  EXPECT_EQ(thrownBy([&] { g->drawYUV(nullptr, u, v, 0, 0, 2, 1, 0, 0, 2, 2); }).code,
            Code::NullPointer);
}

// Reports a 10 by 6 frame. It records which graphics drew it and the position and size passed to
// each drawFrame call.
class RecordingVideo : public DVideoStream {
 public:
  int32_t getFrameWidth() override { return 10; }
  int32_t getFrameHeight() override { return 6; }
  void drawFrame(DPtr<DGraphics> g, int32_t x, int32_t y, int32_t width, int32_t height) override {
    target = g.get();
    calls.push_back({x, y, width, height});
  }
  DGraphics* target = nullptr;
  std::vector<std::vector<int>> calls;
};

TEST_F(DGraphicsRazTest, VideoFramesAreAnchoredButNotTranslated) {
  DPtr<DGraphics> g = filled(4, 4, 0)->getGraphics();
  g->translate(100, 100);
  DPtr<RecordingVideo> video = new RecordingVideo();
  // HCENTER | BOTTOM at (50, 50) puts the frame at x 50 - 10/2 = 45 and y 50 - 6 = 44. The (100,
  // 100) translation is not added.
  g->drawVideoFrame(video, 50, 50, Anchor::HCENTER | Anchor::BOTTOM);
  EXPECT_EQ(video->target, g.get());
  EXPECT_EQ(video->calls, (std::vector<std::vector<int>>{{45, 44, 10, 6}}));
  EXPECT_EQ(thrownBy([&] { g->drawVideoFrame(nullptr, 0, 0, 0); }), expectNullDereference());
}

TEST_F(DGraphicsRazTest, TextAnchors) {
  DPtr<DFont> font = DFont::getDefaultFont();
  DPtr<DString> text = u"Hi";
  // width and height give the text's cell from the font metrics. The box checks below need a cell
  // that is not empty.
  const int width = font->stringWidth(text), height = font->getHeight();
  ASSERT_GT(width, 0);
  struct Case {
    int anchor;
    int left, top;  // of the text's cell
  };
  // The anchor point is (35, 24) plus the (5, 6) translation, which is (40, 30). Centring uses
  // halves rounded down, and BASELINE puts the cell's top one ascent above 30.
  const Case cases[] = {
      {0, 40, 30},
      {Anchor::LEFT | Anchor::TOP, 40, 30},
      {Anchor::RIGHT | Anchor::BOTTOM, 40 - width, 30 - height},
      {Anchor::HCENTER | Anchor::VCENTER, 40 - (width >> 1), 30 - (height >> 1)},
      {Anchor::LEFT | Anchor::BASELINE, 40, 30 - font->getAscent()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor);
    DPtr<DImageRaz> target = filled(100, 80, 0);
    DPtr<DGraphics> g = target->getGraphics();
    g->setColor(0xFFFFFF);
    g->translate(5, 6);
    g->drawString(text, 35, 24, c.anchor);
    Box ink = inkBox(*target, 0);
    // Glyphs need not fill the cell, so the ink must only lie inside it.
    EXPECT_GE(ink.left, c.left);
    EXPECT_GE(ink.top, c.top);
    EXPECT_LT(ink.right, c.left + width);
    EXPECT_LT(ink.bottom, c.top + height);
  }
}

}  // namespace
