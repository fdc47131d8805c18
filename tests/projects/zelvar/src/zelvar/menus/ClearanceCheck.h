#pragma once
// Room around text, read back from a screen's recorded drawing calls: text must stay out of the
// column a scroll bar runs along.
#include <string>
#include <vector>

#include "gamelib/GameImage.h"
#include "gamelib/ImageManager.h"
#include "projects/zelvar/src/zelvar/menus/LayoutCheck.h"

namespace layout_check {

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
