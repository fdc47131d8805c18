#pragma once
// The one scrollable text page of the help, high-score, level-result and about screens
// (PageStatics): a column of lines, optionally a right-aligned second column, and inline
// pictures. A line "_img_l_N" draws help picture N at the text's left edge, "_img_c_N" centred
// on the screen, "_img+" keeps room under a picture; other lines starting "_img" draw nothing.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "graphics_common/microedition/lcdui/DImage.h"

namespace zelvar {

using tqm::lang::DObjectArrayOf;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DGraphics;
using tqm::microedition::lcdui::DImage;

inline constexpr char16_t kImageToken[] = u"_img";
inline constexpr char16_t kLeftImageToken[] = u"_img_l_";
inline constexpr char16_t kCentredImageToken[] = u"_img_c_";
inline constexpr char16_t kImageRoomToken[] = u"_img+";
inline constexpr int32_t kImageTokenLength = 7;
// Anchors of page lines and of the right column.
inline constexpr int32_t kAnchorLeftTop = 20;
inline constexpr int32_t kAnchorRightTop = 24;

// Game::s_frameMetrics as a rectangle.
struct TextRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};
TextRect textRect();
// Rows of the text rectangle at the painted pitch, font height + line gap.
int32_t textPageRows();
// A new page of `count` lines of `fill` (and values of "" with two columns), at its top.
void startPage(int32_t count, const char16_t* fill, bool twoColumns);

// Entry `index` of a text list; "" when the list, the index or the entry is missing.
DPtr<DString> listEntry(const DPtr<DObjectArrayOf<DString>>& list, int32_t index);

// The help picture of a "_img_l_N" / "_img_c_N" token; null for another text, an index that is
// not a number or lies outside the pictures, and a missing picture.
DPtr<DImage> pageImageOf(DPtr<DString> token);

// Paints nothing while no page exists or the page is clean.
void paintTextPage(DPtr<DGraphics> g);
// Scrolling and closing; true when the page was closed (and released).
bool updateTextPage();

}  // namespace zelvar
