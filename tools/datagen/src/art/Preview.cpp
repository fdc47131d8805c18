/*
 * Lays out frames on a sheet of fixed width and writes the sheet as a PNG for inspection.
 * writePreview first walks all items to pick each frame's zoom and cell, wrapping to a new row at
 * the sheet's width; this fixes the sheet height. Only then does it create the surface and draw
 * every frame over a checkerboard, magnified with nearest-neighbour sampling, with a name-and-size
 * label below. packItems builds one item per map entry, and all items point at the same pack
 * image.
 */
#include "art/Preview.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "art/Paint.h"

namespace datagen::art {

namespace {

constexpr int kSheetWidth = 1100;
constexpr int kLabel = 14;
constexpr int kGap = 8;

int zoomFor(const FrameRect& r) {
  const int big = std::max(r.w, r.h);
  // Smaller frames are magnified more. A 10 px frame gets 6x, a 40 px frame gets 3x, and anything
  // over 160 px is shown at 1x.
  if (big <= 12) return 6;
  if (big <= 24) return 4;
  if (big <= 60) return 3;
  if (big <= 160) return 2;
  return 1;
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // The loop draws 8 px squares in two alternating greys. The clip trims the partial squares at
  // the right and bottom edges.
  for (int cy = 0; cy * 8 < h; ++cy)
    for (int cx = 0; cx * 8 < w; ++cx) {
      setColour(cr, (cx + cy) % 2 ? rgb(0x9a9a9a) : rgb(0x6a6a6a));
      cairo_rectangle(cr, x + cx * 8, y + cy * 8, 8, 8);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

}  // namespace

std::vector<PreviewItem> packItems(const FrameMap& frames, cairo_surface_t* image) {
  std::vector<PreviewItem> items;
  for (const auto& [name, rect] : frames) items.push_back({name, image, rect});
  return items;
}

void writePreview(const std::filesystem::path& file, const std::string& title, const std::vector<PreviewItem>& items) {
  struct Cell {
    int x, y, w, h, zoom;
  };
  std::vector<Cell> cells;
  int x = kGap, y = 40, rowH = 0;
  for (const auto& item : items) {
    // The zoom is also capped so the frame fits between the margins, which are 1084 px apart. For
    // a 100 px frame, zoomFor gives 2 and the cap of 10 does not limit it.
    const int zoom = std::min(zoomFor(item.rect), std::max(1, (kSheetWidth - 2 * kGap) / item.rect.w));
    // Each cell is at least 70 px wide so the label has room below the frame.
    const int w = std::max(item.rect.w * zoom, 70), h = item.rect.h * zoom + kLabel;
    // A cell wraps to a new row when it would pass the right margin, unless it is already first in
    // its row. An oversized cell is therefore still placed rather than wrapped forever.
    if (x + w > kSheetWidth - kGap && x > kGap) {
      x = kGap;
      y += rowH + kGap;
      rowH = 0;
    }
    cells.push_back({x, y, w, h, zoom});
    x += w + kGap;
    rowH = std::max(rowH, h);
  }
  // The sheet height is known only after layout, from the last row's top plus its tallest cell.
  Surface sheet = newSurface(kSheetWidth, y + rowH + kGap);
  paintOn(sheet.get(), [&](cairo_t* cr) {
    setColour(cr, rgb(0x202428));
    cairo_paint(cr);
    centredText(cr, title, kSheetWidth / 2.0, 20, 16, {1, 1, 1}, 0, {0, 0, 0});
    for (size_t i = 0; i < items.size(); ++i) {
      const auto& it = items[i];
      const Cell& c = cells[i];
      const int iw = it.rect.w * c.zoom, ih = it.rect.h * c.zoom;
      checkerboard(cr, c.x, c.y, iw, ih);
      cairo_save(cr);
      cairo_rectangle(cr, c.x, c.y, iw, ih);
      cairo_clip(cr);
      cairo_translate(cr, c.x, c.y);
      cairo_scale(cr, c.zoom, c.zoom);
      // The image is offset by the frame's origin, so after the translate and scale the frame's
      // top-left corner lands on the cell corner. The nearest filter keeps the zoomed pixels
      // sharp.
      cairo_set_source_surface(cr, it.image, -it.rect.x, -it.rect.y);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      cairo_restore(cr);
      const std::string label = it.name + " " + std::to_string(it.rect.w) + "x" + std::to_string(it.rect.h);
      // The label shrinks to fit the cell. For example, a label 140 px wide at size 10 in a 70 px
      // cell is drawn at size 5.
      const double size = std::min(10.0, 10.0 * c.w / std::max(1.0, textWidth(cr, label, 10)));
      centredText(cr, label, c.x + c.w / 2.0, c.y + ih + kLabel / 2.0 + 1, size, rgb(0xe0e0e0), 0, {0, 0, 0});
    }
  });
  std::ofstream(file, std::ios::binary) << encodePng(sheet.get());
}

}  // namespace datagen::art
