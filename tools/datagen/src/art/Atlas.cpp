/*
 * Keeps each frame as its own surface in drawing order, refusing a second frame with the same
 * name. mirror and settle work only on frames already drawn, found by a linear search on the name.
 * packFrames then measures every frame and picks an atlas width from their padded total area. It
 * places the boxes left to right on shelves and copies each frame into its box. It writes one
 * descriptor line per frame, in drawing order whatever the shelf order, and encodes the whole
 * atlas as PNG.
 */
#include "art/Atlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "art/KeyFringe.h"

namespace datagen::art {

void FrameList::draw(const std::string& name, int w, int h,
                     const std::function<void(cairo_t*)>& paint) {
  // Each draw scans every earlier frame, so a repeated name fails at once instead of giving a
  // descriptor with two entries of that name.
  if (find(name)) throw std::logic_error("frame drawn twice: " + name);
  Surface s = newSurface(w, h);
  paintOn(s.get(), paint);
  frames_.push_back({name, std::move(s)});
}

void FrameList::mirror(const std::string& name, const std::string& of) {
  const Frame* src = find(of);
  if (!src) throw std::logic_error("mirror of a missing frame: " + of);
  cairo_surface_t* from = src->image.get();
  int w = cairo_image_surface_get_width(from);
  draw(name, w, cairo_image_surface_get_height(from), [&](cairo_t* cr) {
    // Translating by the width and then scaling x by -1 maps source column x to w - x, which flips
    // the picture inside the same w x h frame.
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_paint(cr);
  });
}

void FrameList::settle(const std::string& name, Rgb backdrop) {
  const Frame* frame = find(name);
  if (!frame) throw std::logic_error("settling a missing frame: " + name);
  settleOnto(frame->image.get(), backdrop);
}

const Frame* FrameList::find(const std::string& name) const {
  for (const auto& f : frames_)
    if (f.name == name) return &f;
  return nullptr;
}

std::string frameName(std::string prefix, int index) {
  prefix += std::to_string(index);
  return prefix;
}

PackFiles packFrames(const FrameList& list, ShelfOrder shelfOrder) {
  const auto& frames = list.frames();
  struct Box {
    int w, h, x = 0, y = 0;
  };
  std::vector<Box> boxes;
  long area = 0;
  int widest = 0;
  for (const auto& f : frames) {
    Box b{cairo_image_surface_get_width(f.image.get()), cairo_image_surface_get_height(f.image.get())};
    // The +1 on both sides counts the one-pixel gap each box keeps to its right and below.
    area += long(b.w + 1) * (b.h + 1);
    widest = std::max(widest, b.w);
    boxes.push_back(b);
  }
  // For example, ten 22 x 22 frames give area 10*23*23 = 5290, sqrt 72.7, times 1.15 is 83.6, so
  // width 84. Each box takes 23 px, so three fit on a shelf, four shelves, and the height is 69 +
  // 22 = 91.
  const int width = std::max(widest, int(std::ceil(std::sqrt(double(area)) * 1.15)));
  std::vector<size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  if (shelfOrder == ShelfOrder::tallestFirst)
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].h > boxes[b].h; });
  int x = 0, y = 0, shelf = 0;
  for (size_t i : order) {
    Box& b = boxes[i];
    if (x + b.w > width) {
      x = 0;
      y += shelf + 1;
      shelf = 0;
    }
    b.x = x;
    b.y = y;
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  // The height is at least 1 even when there are no frames.
  Surface atlas = newSurface(width, std::max(1, y + shelf));
  PackFiles out;
  paintOn(atlas.get(), [&](cairo_t* cr) {
    // SOURCE replaces the atlas pixels, alpha included, instead of blending the frame over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < frames.size(); ++i) {
      const Box& b = boxes[i];
      cairo_set_source_surface(cr, frames[i].image.get(), b.x, b.y);
      cairo_rectangle(cr, b.x, b.y, b.w, b.h);
      cairo_fill(cr);
      if (!out.descriptor.empty()) out.descriptor += '\n';
      out.descriptor += frames[i].name + ";" + std::to_string(b.x) + ";" + std::to_string(b.y) + ";" +
                        std::to_string(b.w) + ";" + std::to_string(b.h);
    }
  });
  out.png = encodePng(atlas.get());
  return out;
}

}  // namespace datagen::art
