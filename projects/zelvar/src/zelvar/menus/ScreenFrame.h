#pragma once
// The common frame of framed screens (text pages, prompts, name entry, key assignment): a black
// panel with its decoration images and a centred title, the border strip along the bottom, the
// two soft keys with their labels, the scroll thumb beside a text window, and centring by
// padding. Every painter takes its own references and releases them.
#include <cstdint>

#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"

namespace zelvar {

using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DGraphics;

// Labels and titles: the bitmap font centres on the point both ways.
inline constexpr int32_t kAnchorCentred = 65;
// Frame images that have a layout position.
inline constexpr int32_t kFrameImageSlots = 6;

// Panel, decoration and Game::s_pageTitle.
void paintScreenFrame(DPtr<DGraphics> g);
// Border strip 0 without colour key along the screen's bottom.
void paintBottomStrip(DPtr<DGraphics> g);
void paintLeftSoftKey(DPtr<DGraphics> g, DPtr<DString> label);
void paintRightSoftKey(DPtr<DGraphics> g, DPtr<DString> label);
// The thumb for a window whose first line is `position` of `range` possible first lines;
// nothing for a range of 0 or less.
void paintScrollThumb(DPtr<DGraphics> g, int32_t position, int32_t range);
// How far a bitmap-font text reaches past its measured width: glyph cells overlap by a negative
// letter spacing, so the last glyph's cell ends that far beyond the advance.
int32_t glyphOverhang();
// The text with equal runs of `pad` on both sides, sized against `width` in the bitmap font:
// k pads each side, k the smallest count of at least 1 for which k + 1 would reach the width.
// Unchanged for a width of 0 or less, and no longer padded once padding stops widening it.
DPtr<DString> padCentred(int32_t width, DPtr<DString> text, char16_t pad);

}  // namespace zelvar
