#include <gtest/gtest.h>

#include "projects/zelvar/src/zelvar/menus/KeyTintCheck.h"
#include "support/GraphicsScope.h"
#include "support/RecordingGraphics.h"

namespace zelvar {
namespace {

using layout_check::Box;
using tqm::lang::DPtr;
using tqm::microedition::lcdui::DGraphics;
using tqm::microedition::lcdui::DImage;

constexpr int32_t kBlue = 0x0000C8;
constexpr int32_t kBlueHalfKey = 0x8000E4;  // the blue mixed half and half with the key
constexpr int32_t kTopLeft = 20;

// 10 x 10 on the key colour: a one-pixel rim of `rim` at 1..8 around blue.
DPtr<DImage> squareOnKey(int32_t rim) {
  DPtr<DImage> image = DImage::createImage(10, 10);
  image->clearToKeyColor();
  DPtr<DGraphics> g = image->getGraphics();
  g->setColor(rim);
  g->fillRect(1, 1, 8, 8);
  g->setColor(kBlue);
  g->fillRect(2, 2, 6, 6);
  return image;
}

struct Drawn {
  const char* name;
  int32_t rim;
  bool opaque;
  Box clip;
  int tinted;
};

void PrintTo(const Drawn& c, std::ostream* os) { *os << c.name; }

class KeyTintedPixels : public ::testing::TestWithParam<Drawn> {
 protected:
  GraphicsScope graphics;
};

// The square drawn at 5, 5 on a 40 x 20 screen.
TEST_P(KeyTintedPixels, CountTheBlendedRimAKeyedDrawShows) {
  const Drawn& c = GetParam();
  DPtr<RecordingGraphics> g = new RecordingGraphics(DImage::createImage(40, 20));
  g->setClip(c.clip.x, c.clip.y, c.clip.w, c.clip.h);
  const DPtr<DImage> square = squareOnKey(c.rim);  // the calls point at it
  if (c.opaque)
    g->drawImageOpaque(square, 5, 5, kTopLeft, 0);
  else
    g->drawImage(square, 5, 5, kTopLeft, 0);
  const layout_check::KeyTint tint = layout_check::keyTintedPixels(layout_check::readCalls(g->calls, {}));
  EXPECT_EQ(tint.count, c.tinted);
  if (c.tinted > 0) {
    EXPECT_TRUE(Box({5, 5, 10, 10}).meet(c.clip).holds(tint.where));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Squares, KeyTintedPixels,
    ::testing::Values(Drawn{"BlendedRim", kBlueHalfKey, false, {0, 0, 40, 20}, 28},
                      Drawn{"CleanRim", kBlue, false, {0, 0, 40, 20}, 0},
                      Drawn{"BlendedRimDrawnOpaque", kBlueHalfKey, true, {0, 0, 40, 20}, 0},
                      // The rim's left column and the left halves of its top and bottom rows.
                      Drawn{"BlendedRimHalfClipped", kBlueHalfKey, false, {0, 0, 10, 20}, 14},
                      Drawn{"OnlyTheInsideLetThrough", kBlueHalfKey, false, {7, 7, 6, 6}, 0}));

}  // namespace
}  // namespace zelvar
