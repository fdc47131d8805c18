/*
 * Paints the shared parts of framed screens from the layout statics of Game and MenuStatics. These
 * parts are a black panel with either the decoration images or a plain centred title, the bottom
 * border strip, the two soft keys with their labels, and the scroll thumb. The painters read
 * images and positions that must already be loaded and laid out. paintScrollThumb also stores the
 * thumb's y in MenuStatics::s_scrollThumbY. The bitmap font is used for measuring too, both for
 * the glyph overhang and for padding a text out to a width.
 */
#include "zelvar/menus/ScreenFrame.h"

#include <algorithm>

#include "common/lang/DStringBuffer.h"
#include "gamelib/GameImage.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/MenuStatics.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameImage;
using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;
using tqm::lang::DStringBuffer;
using S = MenuStatics;

// Without decoration images, the title is centred this many pixels below the panel's top.
constexpr int32_t kPlainTitleDrop = 12;

void drawFrame(const DPtr<DGraphics>& g, const DPtr<GameImage>& image, int32_t x, int32_t y) {
  image->draw(g, x, y, false, 255);
}

void paintFrameImages(const DPtr<DGraphics>& g) {
  // Only the first kFrameImageSlots images have a layout position. A pack with fewer images paints
  // fewer, and s_frameImageX/Y are indexed up to the same count.
  const int32_t count = std::min(S::s_frameImages->length, kFrameImageSlots);
  for (int32_t i = 0; i < count; ++i) {
    DPtr<GameImage> image = S::s_frameImages[i];
    const int32_t x = S::s_frameImageX[i];
    const int32_t y = S::s_frameImageY[i];
    // Image 1 is tiled across the frame: s_frameTileCount copies, each one image->width to the
    // right of the last. For example, width 10 and count 3 give x, x+10 and x+20.
    if (i != 1) {
      drawFrame(g, image, x, y);
      continue;
    }
    for (int32_t tile = 0; tile < S::s_frameTileCount; ++tile)
      drawFrame(g, image, x + tile * image->width, y);
  }
}

}  // namespace

void paintScreenFrame(DPtr<DGraphics> g) {
  const int32_t width = ScreenCanvas::s_screenWidth;
  // The clip is reset to the whole screen first, so a clip left by earlier painting cannot cut the
  // panel.
  g->setClip(0, 0, width, ScreenCanvas::s_screenHeight);
  g->setColor(0x000000);
  const DPtr<DintArray>& frame = Game::s_menuFrameInts;
  g->fillRect(frame[0], frame[1], frame[2], frame[3]);
  // A null s_frameImages selects the plain frame, with the title at the screen's horizontal middle
  // instead of at s_menuLayout4.
  if (!S::s_frameImages) {
    ImageFont::drawString(g, Game::s_pageTitle, width >> 1, frame[1] + kPlainTitleDrop,
                          kAnchorCentred);
    return;
  }
  paintFrameImages(g);
  ImageFont::drawString(g, Game::s_pageTitle, Game::s_menuLayout4[0], Game::s_menuLayout4[1],
                        kAnchorCentred);
}

void paintBottomStrip(DPtr<DGraphics> g) {
  DPtr<DImage> strip = S::s_borderStrips[0];
  // The strip's bottom edge sits on the screen's bottom edge.
  g->drawImageOpaque(strip, 0, ScreenCanvas::s_screenHeight - strip->getHeight(), 0, 0);
}

void paintLeftSoftKey(DPtr<DGraphics> g, DPtr<DString> label) {
  const int32_t height = ScreenCanvas::s_screenHeight;
  DPtr<GameImage> image = Game::s_softKeyImages[0];
  drawFrame(g, image, 0, height - image->height);
  // The label's y in s_frameLayout1 is an offset from the screen's bottom.
  ImageFont::drawString(g, label, Game::s_frameLayout1[0], height + Game::s_frameLayout1[1],
                        kAnchorCentred);
}

void paintRightSoftKey(DPtr<DGraphics> g, DPtr<DString> label) {
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  DPtr<GameImage> image = Game::s_softKeyImages[1];
  drawFrame(g, image, width - image->width, height - image->height);
  // Both coordinates in s_frameLayout2 are offsets from the bottom-right corner of the screen.
  ImageFont::drawString(g, label, width + Game::s_frameLayout2[0], height + Game::s_frameLayout2[1],
                        kAnchorCentred);
}

void paintScrollThumb(DPtr<DGraphics> g, int32_t position, int32_t range) {
  // Returning here avoids dividing by zero. A page that fits its window draws no thumb and leaves
  // s_scrollThumbY as it was.
  if (range <= 0) return;
  const DPtr<DintArray>& text = Game::s_frameMetrics;
  const DPtr<GameImage>& thumb = S::s_infoScrollImage;
  // The thumb travels the text height minus its own height. For example, height 100, thumb 20 and
  // position 3 of range 6 give an offset of 80*3/6 = 40.
  const int32_t offset = ((text[3] - thumb->height) * position) / range;
  const int32_t x = text[0] + text[2];
  S::s_scrollThumbY = text[1] + offset;
  drawFrame(g, thumb, x, S::s_scrollThumbY);
  // The up and down marks overlay the top and bottom of the thumb in a tick that scrolled.
  if (S::s_scrollUpActive) drawFrame(g, S::s_infoScrollUpImage, x, S::s_scrollThumbY);
  if (S::s_scrollDownActive) {
    const DPtr<GameImage>& mark = S::s_infoScrollDownImage;
    drawFrame(g, mark, x, S::s_scrollThumbY + thumb->height - mark->height);
  }
}

int32_t glyphOverhang() {
  // The system font has no overhang. A letter spacing of -2 gives 2, and a positive spacing gives
  // 0.
  return ImageFont::s_useSystemFont ? 0 : std::max(0, -ImageFont::s_letterSpacing);
}

DPtr<DString> padCentred(int32_t width, DPtr<DString> text, char16_t pad) {
  DPtr<DStringBuffer> run = new DStringBuffer();
  DPtr<DStringBuffer> trial = new DStringBuffer();
  int32_t trialWidth = 0;
  // Each pass adds a pad to run and measures run+pad+text+run+pad, which is one pad more per side
  // than run holds. When that reaches width, run is the k of the header. A width of 0 or less
  // never enters the loop.
  while (trialWidth < width) {
    run->append(pad);
    trial->setLength(0);
    trial->append(run->toString());
    trial->append(pad);
    trial->append(text);
    trial->append(run->toString());
    trial->append(pad);
    const int32_t grown = ImageFont::stringWidth(trial->toString());
    // A pad that adds no width would never reach the target.
    if (grown <= trialWidth && run->length() > 1) {
      // Takes back the pad that did not widen the trial. A run of 1 is never cut, so the first
      // measured width always becomes trialWidth.
      run->setLength(run->length() - 1);
      break;
    }
    trialWidth = grown;
  }
  DPtr<DString> padding = run->toString();
  // Suppose pads are 4 wide, the text is 10 wide, the width is 30, and widths simply add. The
  // trials measure 26 and then 34, so 2 pads go on each side.
  return padding + text + padding;
}

}  // namespace zelvar
