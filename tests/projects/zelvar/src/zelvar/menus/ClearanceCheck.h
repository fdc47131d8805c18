#pragma once
// Room around text, read back from a screen's recorded drawing calls: text must keep clear of
// the lines that bound its cell, and out of the column a scroll bar runs along.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gamelib/GameImage.h"
#include "gamelib/ImageManager.h"
#include "projects/zelvar/src/zelvar/menus/LayoutCheck.h"

namespace layout_check {

// The pixels of each line and of each side of each rectangle outline, as far as their clip lets
// them show. A rectangle w x h covers w + 1 by h + 1 pixels.
inline std::vector<Box> linesDrawn(const std::vector<DrawCall>& calls) {
  std::vector<Box> lines;
  for (const DrawCall& call : calls) {
    const Box clip = clipOf(call);
    auto add = [&](const Box& line) {
      if (!line.meet(clip).empty()) lines.push_back(line.meet(clip));
    };
    if (call.kind == DrawCall::Line) {
      // A line's end point is in width and height.
      add({std::min(call.x, call.width), std::min(call.y, call.height),
           std::abs(call.width - call.x) + 1, std::abs(call.height - call.y) + 1});
    } else if (call.kind == DrawCall::Outline) {
      add({call.x, call.y, call.width + 1, 1});
      add({call.x, call.y + call.height, call.width + 1, 1});
      add({call.x, call.y, 1, call.height + 1});
      add({call.x + call.width, call.y, 1, call.height + 1});
    }
  }
  return lines;
}

// The ink of each glyph of a text (texts on one line may read as one across a cell's border); a
// system-font text by its box.
inline std::vector<Box> glyphInks(const SetText& text) {
  if (text.systemFont) return {text.ink};
  std::vector<Box> inks;
  for (const SetGlyph& glyph : text.glyphs) inks.push_back(glyph.ink);
  return inks;
}

// The room a glyph needs inside a cell: three clear pixels beside it, where letters that come
// closer read as touching the border, and two above and below, as a row of text gets.
inline Box roomOf(const Box& ink) { return {ink.x - 3, ink.y - 2, ink.w + 6, ink.h + 4}; }

// Text with a glyph whose room takes in a pixel of a line.
inline std::vector<Fault> textTouchingLines(const Reading& screen, const std::vector<Box>& lines) {
  std::vector<Fault> faults;
  for (const SetText& text : screen.texts)
    for (const Box& ink : glyphInks(text)) {
      const auto line = std::ranges::find_if(lines, [&](const Box& l) { return roomOf(ink).overlaps(l); });
      if (line == lines.end()) continue;
      faults.push_back({"text touching a cell's border", text.text,
                        "(line at " + std::to_string(line->x) + "," + std::to_string(line->y) + " " +
                            std::to_string(line->w) + "x" + std::to_string(line->h) + ")",
                        roomOf(ink).meet(*line)});
      break;
    }
  return faults;
}

// The column the scroll bar runs along: the width its pieces take where they are drawn, over the
// height of `area`, the text window the thumb moves beside. Empty when no piece is drawn.
inline Box scrollBarColumn(const Reading& screen,
                           const std::vector<const tqm::gamelib::GameImage*>& pieces, const Box& area) {
  Box column{};
  for (const Picture& picture : screen.pictures)
    for (const tqm::gamelib::GameImage* piece : pieces)
      if (piece && picture.image == piece->owner->packImage().get() && picture.sourceX == piece->x &&
          picture.sourceY == piece->y && picture.box.w == piece->width && picture.box.h == piece->height)
        column = column.joined({picture.box.x, area.y, picture.box.w, area.h});
  return column;
}

// Text whose ink reaches into the bar's column or the pixel next to it: wherever the thumb
// stands, it would cover or touch that text at some scroll position.
inline std::vector<Fault> textUnderScrollBar(const Reading& screen, const Box& column) {
  std::vector<Fault> faults;
  if (column.empty()) return faults;
  for (const SetText& text : screen.texts)
    if (grown(text.ink, 1).overlaps(column))
      faults.push_back({"text under a scroll bar", text.text,
                        "(bar at x " + std::to_string(column.x) + ", " + std::to_string(column.w) + " wide)",
                        grown(text.ink, 1).meet(column)});
  return faults;
}

}  // namespace layout_check
