// Background creatures, facing left (they swim right to left); "_" sets are their mirrors.
#include <cmath>

#include "art/Artwork.h"
#include "art/PackInventory.h"

namespace datagen::art {

namespace {

// Each creature has two swim frames. The fish tail and the propeller test only `frame == 0`, so
// any other frame index draws like frame 1.
constexpr int kSwimFrames = 2;

// Sizes are given in cells and turned into pixels by `px` in `drawCreatures`. `stripes` is how
// many white bands cross the body, and `tall` picks a body ellipse 0.48h high instead of 0.4h.
struct FishLook {
  double w, h;  // at unit 22
  Rgb body, fin;
  int stripes;
  bool tall;
};

// The body ellipse is centred at 0.4w and is 0.72w wide, so it spans 0.04w to 0.76w and leaves the
// right end for the tail, as the fish faces left. For example, w=24 gives bodyW=17.28 and cx=9.6,
// so the body spans 0.96 to 18.24.
void fish(cairo_t* cr, double w, double h, const FishLook& look, int frame) {
  const double bodyW = w * 0.72, cx = w * 0.4, cy = h / 2;
  // The tail tips move up by 12% of the height in frame 0 and down in frame 1, which gives the
  // two-frame wag.
  const double wag = (frame == 0 ? -1 : 1) * h * 0.12;
  // Tail.
  setColour(cr, look.fin);
  cairo_move_to(cr, cx + bodyW * 0.42, cy);
  cairo_line_to(cr, w - 0.5, cy - h * 0.42 + wag);
  cairo_line_to(cr, w - w * 0.06, cy + wag * 0.5);
  cairo_line_to(cr, w - 0.5, cy + h * 0.42 + wag);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Body.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // A unit circle under this scale becomes the body ellipse. The path is restored back out of the
  // scaled state, so the fill and line width that follow are not stretched.
  cairo_scale(cr, bodyW / 2, (look.tall ? h * 0.48 : h * 0.4));
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  fillVertical(cr, 0, h, {{0, shade(look.body, 0.45)}, {0.5, look.body}, {1, shade(look.body, -0.45)}}, true);
  cairo_save(cr);
  // Clipping to the body ellipse keeps the stripe rectangles, which run the full height, inside
  // the body.
  cairo_clip(cr);
  setColour(cr, {1, 1, 1}, 0.85);
  for (int i = 0; i < look.stripes; ++i) {
    // The first stripe starts 15% of the body width left of centre, and each next one is 28%
    // further right. For a w=24 fish with two stripes, that is x≈7.01 and x≈11.85.
    const double x = cx - bodyW * 0.15 + i * bodyW * 0.28;
    // Stripes are never narrower than one pixel, so they survive small scales.
    cairo_rectangle(cr, x, 0, std::max(1.0, w * 0.06), h);
  }
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_set_line_width(cr, 0.8);
  setColour(cr, shade(look.body, -0.65));
  cairo_stroke(cr);
  // Fin and eye.
  setColour(cr, look.fin, 0.9);
  cairo_move_to(cr, cx - bodyW * 0.05, cy - h * 0.3);
  cairo_line_to(cr, cx + bodyW * 0.25, cy - h * 0.48);
  cairo_line_to(cr, cx + bodyW * 0.2, cy - h * 0.2);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The eye is at least one pixel in radius. The pupil sits slightly further left than the white,
  // so the fish looks the way it swims.
  const double er = std::max(1.0, h * 0.1);
  setColour(cr, {1, 1, 1});
  cairo_arc(cr, cx - bodyW * 0.3, cy - h * 0.06, er, 0, 2 * M_PI);
  cairo_fill(cr);
  setColour(cr, rgb(0x101018));
  cairo_arc(cr, cx - bodyW * 0.32, cy - h * 0.06, er * 0.55, 0, 2 * M_PI);
  cairo_fill(cr);
}

// A small yellow bathyscaphe with a porthole and a turning propeller.
void bathyscaphe(cairo_t* cr, double w, double h, int frame) {
  const Rgb hull = rgb(0xf0c030);
  roundedRect(cr, w * 0.04, h * 0.3, w * 0.8, h * 0.6, h * 0.3);
  fillVertical(cr, h * 0.2, h * 0.9, {{0, shade(hull, 0.5)}, {0.5, hull}, {1, shade(hull, -0.45)}});
  roundedRect(cr, w * 0.3, h * 0.08, w * 0.3, h * 0.3, h * 0.08);
  cairo_fill(cr);
  glossSphere(cr, w * 0.25, h * 0.6, h * 0.17, rgb(0x4fb0ff));
  cairo_set_line_width(cr, 1);
  setColour(cr, shade(hull, -0.6));
  cairo_arc(cr, w * 0.25, h * 0.6, h * 0.17, 0, 2 * M_PI);
  cairo_stroke(cr);
  // Propeller blades, turned a little every frame.
  setColour(cr, rgb(0x606870));
  // The blade length alternates between 0.32h and 0.16h, so the blade looks end-on in every other
  // frame.
  const double px = w * 0.9, py = h * 0.6, len = h * (frame == 0 ? 0.32 : 0.16);
  cairo_rectangle(cr, w * 0.84, py - 1, w * 0.06, 2);
  cairo_fill(cr);
  // The blade is a vertical bar centred on the shaft line `py`, at least 1.5 pixels wide.
  cairo_rectangle(cr, px, py - len, std::max(1.5, w * 0.05), len * 2);
  cairo_fill(cr);
}

}  // namespace

void drawCreatures(const ArtContext& art, FrameList& out) {
  const double s = art.scale();
  // Design sizes are multiplied by the art scale, rounded, and never fall below 4 pixels. At scale
  // 1.5, the bathyscaphe's 34×18 becomes 51×27.
  auto px = [&](double v) { return std::max(4, int(std::lround(v * s))); };
  const int bw = px(34), bh = px(18);
  for (int f = 0; f < kSwimFrames; ++f)
    out.draw("bati" + std::to_string(f), bw, bh, [&](cairo_t* cr) { bathyscaphe(cr, bw, bh, f); });
  // Frame names are the set name followed by the frame index, such as "fish_a1".
  const std::pair<const char*, FishLook> fishes[] = {
      {"fish", {24, 13, rgb(0xff7a20), rgb(0xff9a40), 2, false}},
      {"fish_a", {20, 11, rgb(0x3070e0), rgb(0xf0d040), 0, false}},
      {"fish_b", {24, 18, rgb(0xf0e040), rgb(0x3040a0), 1, true}},
      {"fish_c", {15, 8, rgb(0xb8c8d8), rgb(0x90a8c0), 0, false}},
  };
  for (const auto& [name, look] : fishes) {
    const int w = px(look.w), h = px(look.h);
    for (int f = 0; f < kSwimFrames; ++f)
      out.draw(name + std::to_string(f), w, h, [&, look = look](cairo_t* cr) { fish(cr, w, h, look, f); });
  }
  // Each set in `kCreatures` gets mirrored frames named with a leading "_" from the frames of the
  // same name. The sources must already be drawn, so this runs last.
  for (const auto& c : kCreatures)
    for (int f = 0; f < kSwimFrames; ++f) out.mirror("_" + c + std::to_string(f), c + std::to_string(f));
}

}  // namespace datagen::art
