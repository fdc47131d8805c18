#pragma once
// Where pictures sit, read back from a screen's recorded drawing calls: decoration pieces that
// leave ink off the screen, menu rows cut by the title or the soft-key bar, hidden under them or
// against the title's letters, centred lines that stand off the middle of their panel, and panel
// digits that run into the panel's icons.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "projects/zelvar/src/zelvar/menus/LayoutCheck.h"

namespace layout_check {

// A picture placed by the layout: a name for the fault list and where it lies on the screen.
struct Placed {
  std::u16string name;
  Box box;
};

inline bool sameBox(const Box& a, const Box& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The ink of `piece` outside the screen, from the call that drew it: the one whose clip is the
// piece's part on the screen.
inline std::optional<Box> inkOffScreen(const std::vector<DrawCall>& calls, const Placed& piece,
                                       const Box& screen) {
  const Box shown = piece.box.meet(screen);
  for (const DrawCall& call : calls) {
    if (call.kind != DrawCall::Image && call.kind != DrawCall::Opaque) continue;
    const Box clip = clipOf(call);
    // A keyed draw is clipped to the screen as well, an opaque one is not.
    if (!sameBox(clip, shown) && !sameBox(clip, piece.box)) continue;
    const Box drawn = anchoredBox(call, call.width, call.height);
    if (!drawn.holds(piece.box)) continue;
    auto* image = static_cast<tqm::microedition::lcdui::DImage*>(const_cast<void*>(call.image));
    tqm::lang::DPtr<tqm::lang::DintArray> argb = new tqm::lang::DintArray(piece.box.w * piece.box.h);
    image->getRGB(argb, 0, piece.box.w, piece.box.x - drawn.x, piece.box.y - drawn.y, piece.box.w,
                  piece.box.h);
    Box ink{};
    for (int32_t y = 0; y < piece.box.h; ++y)
      for (int32_t x = 0; x < piece.box.w; ++x) {
        const Box pixel{piece.box.x + x, piece.box.y + y, 1, 1};
        if (!screen.holds(pixel) && static_cast<uint32_t>(argb->data[y * piece.box.w + x]) >> 24 >= 128)
          ink = ink.joined(pixel);
      }
    return ink.empty() ? std::nullopt : std::optional(ink);
  }
  return std::nullopt;
}

// Decoration pieces must show whole: none leaves ink beyond the screen's edges.
inline std::vector<Fault> decorationsOffScreen(const std::vector<DrawCall>& calls,
                                               const std::vector<Placed>& pieces, int32_t width,
                                               int32_t height) {
  std::vector<Fault> faults;
  const Box screen{0, 0, width, height};
  for (const Placed& piece : pieces)
    if (!screen.holds(piece.box))
      if (const auto ink = inkOffScreen(calls, piece, screen))
        faults.push_back({"decoration off the screen", piece.name, "", *ink});
  return faults;
}

// A list row as drawn: the button's whole box and the part its clip lets through.
struct DrawnRow {
  size_t call;
  Box drawn, shown;
  std::string at() const {
    return "(row at " + std::to_string(drawn.x) + "," + std::to_string(drawn.y) + ")";
  }
};

inline bool isOneOf(const void* image, const std::vector<const void*>& images) {
  return std::ranges::find(images, image) != images.end();
}

// The rows that show, in drawing order.
inline std::vector<DrawnRow> drawnRows(const std::vector<DrawCall>& calls,
                                       const std::vector<const void*>& rows) {
  std::vector<DrawnRow> out;
  for (size_t i = 0; i < calls.size(); ++i) {
    const DrawCall& row = calls[i];
    if (!isOneOf(row.image, rows)) continue;
    const Box shown = shownBox(row);
    if (!shown.empty()) out.push_back({i, anchoredBox(row, row.width, row.height), shown});
  }
  return out;
}

// The rows of a scrolled list show whole below the title or not at all: a row that the clip cuts
// at the top, or that lies under a title picture drawn after it, is half hidden.
inline std::vector<Fault> rowsUnderTitle(const std::vector<DrawCall>& calls,
                                         const std::vector<const void*>& rows,
                                         const std::vector<const void*>& titles, int32_t height) {
  std::vector<Fault> faults;
  for (const DrawnRow& row : drawnRows(calls, rows)) {
    if (row.drawn.y >= height / 2) continue;
    if (row.shown.y > row.drawn.y) faults.push_back({"list row cut at the top", u"", row.at(), row.drawn});
    for (size_t j = row.call + 1; j < calls.size(); ++j) {
      const DrawCall& title = calls[j];
      if (!isOneOf(title.image, titles)) continue;
      const Box over = shownBox(title);
      if (over.y < height / 2 && over.overlaps(row.shown))
        faults.push_back({"list row under the title", u"", row.at(), over.meet(row.shown)});
    }
  }
  return faults;
}

// Clear pixels a list row keeps around the title's letters: closer, it reads as touching them.
inline constexpr int32_t kRowRoomBelowTitle = 4;

// The rows of a list, wherever it has been scrolled or dragged to, keep clear of the title's
// seen pixels.
inline std::vector<Fault> rowsAgainstTitle(const Reading& screen, const std::vector<DrawCall>& calls,
                                           const std::vector<const void*>& rows,
                                           const std::vector<const void*>& titles, int32_t height) {
  std::vector<Fault> faults;
  for (const DrawnRow& row : drawnRows(calls, rows)) {
    if (row.drawn.y >= height / 2) continue;
    const Box room = grown(row.shown, kRowRoomBelowTitle);
    for (const Picture& title : screen.pictures)
      if (isOneOf(title.image, titles) && coversAny(title, room))
        faults.push_back({"list row against the title", u"", row.at(), room.meet(title.box)});
  }
  return faults;
}

// The rows of a scrolled list show whole above the soft-key bar or not at all: a row that the
// clip cuts at the bottom, or that reaches into the bar, is half hidden. The bar is the band
// across the screen from the top of the highest picture drawn after the row that stands on the
// screen's bottom edge from within its lower half (the soft keys, the bottom border): between
// the keys a row would show as cut as well.
inline std::vector<Fault> rowsUnderSoftKeys(const std::vector<DrawCall>& calls,
                                            const std::vector<const void*>& rows, int32_t width,
                                            int32_t height) {
  std::vector<Fault> faults;
  for (const DrawnRow& row : drawnRows(calls, rows)) {
    if (row.drawn.bottom() <= height / 2) continue;
    if (row.shown.bottom() < row.drawn.bottom())
      faults.push_back({"list row cut at the bottom", u"", row.at(), row.drawn});
    int32_t barTop = height;
    for (size_t j = row.call + 1; j < calls.size(); ++j) {
      const DrawCall& piece = calls[j];
      if ((piece.kind != DrawCall::Image && piece.kind != DrawCall::Opaque) || isOneOf(piece.image, rows))
        continue;
      const Box shown = shownBox(piece);
      if (!shown.empty() && shown.bottom() == height && shown.y >= height / 2)
        barTop = std::min(barTop, shown.y);
    }
    const Box bar{0, barTop, width, height - barTop};
    if (bar.overlaps(row.shown))
      faults.push_back({"list row under the soft-key bar", u"", row.at(), bar.meet(row.shown)});
  }
  return faults;
}

// How far a centred line's margins to the panel's edges may differ: the ink of its first and
// last glyph sits in their cells a pixel or two apart.
inline constexpr int32_t kCentringSlack = 2;

// The lines within the rows of `textArea`, centred across `panel`, leave as much of it on their
// left as on their right.
inline std::vector<Fault> linesOffCentre(const Reading& screen, const Box& panel, const Box& textArea) {
  std::vector<Fault> faults;
  for (const SetText& text : screen.texts) {
    if (text.ink.y < textArea.y || text.ink.bottom() > textArea.bottom()) continue;
    const int32_t left = text.ink.x - panel.x;
    const int32_t right = panel.right() - text.ink.right();
    if (std::abs(left - right) > kCentringSlack)
      faults.push_back({"line off the panel's centre", text.text,
                        std::to_string(left) + " px on the left, " + std::to_string(right) + " on the right",
                        text.ink});
  }
  return faults;
}

// Each digit keeps at least a pixel between itself and every icon of the panel.
inline std::vector<Fault> digitsAgainstIcons(const std::vector<Placed>& digits,
                                             const std::vector<Placed>& icons) {
  std::vector<Fault> faults;
  for (const Placed& digit : digits)
    for (const Placed& icon : icons)
      if (grown(digit.box, 1).overlaps(icon.box))
        faults.push_back({"digit against an icon", digit.name, narrow(icon.name),
                          grown(digit.box, 1).meet(icon.box)});
  return faults;
}

}  // namespace layout_check
