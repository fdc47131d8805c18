// Cells: bevelled glossy blocks, one look per kind, with their animation frames.
#include <cmath>

#include "art/Artwork.h"

namespace datagen::art {

namespace {

// Four frames for each animated cell kind. bomb indexes its flicker table with the frame, so
// frames must stay in 0 to 3.
constexpr int kBlockFrames = 4;

// A diagonal glint that travels across the face as the frame advances.
void glint(cairo_t* cr, double u, double phase, double alpha) {
  // The glint is clipped to the face, 2 px in from each edge.
  cairo_save(cr);
  cairo_rectangle(cr, 2, 2, u - 4, u - 4);
  cairo_clip(cr);
  // At u = 22 the band starts at x = -13.2 in frame 0 and moves 13.2 px per frame, reaching 26.4
  // in frame 3. The gradient runs diagonally, so the band lies across the face at 45 degrees.
  const double x = -u * 0.6 + phase * u * 1.8;
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + u * 0.4, u * 0.4);
  addStop(p, 0, {1, 1, 1}, 0);
  addStop(p, 0.5, {1, 1, 1}, alpha);
  addStop(p, 1, {1, 1, 1}, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// Embossed dots telling how many hits the block still takes.
void strengthDots(cairo_t* cr, double u, int dots, Rgb base) {
  const double r = u * 0.075;
  const double gap = u * 0.2;
  // Centres the row of dots. At u = 22 with 3 dots, gap = 4.4 and the centres are 6.6, 11 and
  // 15.4.
  const double x0 = u / 2 - gap * (dots - 1) / 2;
  for (int i = 0; i < dots; ++i) {
    const double cx = x0 + gap * i, cy = u * 0.62;
    setColour(cr, shade(base, -0.6), 0.9);
    // A dark dot 0.6 px lower goes first, then a smaller light dot on top, which gives the
    // embossed look.
    cairo_arc(cr, cx, cy + 0.6, r, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, shade(base, 0.75));
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void rivets(cairo_t* cr, double u, Rgb base) {
  // Four spheres, one at each corner, inset by 0.24 u.
  const double in = u * 0.24, r = u * 0.06;
  for (double x : {in, u - in})
    for (double y : {in, u - in}) glossSphere(cr, x, y, r, shade(base, 0.2));
}

void hardPlate(cairo_t* cr, double u, Rgb base) {
  bevelTile(cr, 0, 0, u, u, base, u * 0.16);
  cairo_set_line_width(cr, u * 0.09);
  setColour(cr, shade(base, -0.45));
  const double a = u * 0.24, b = u - a;
  cairo_move_to(cr, a, a);
  cairo_line_to(cr, b, b);
  cairo_move_to(cr, b, a);
  cairo_line_to(cr, a, b);
  cairo_stroke(cr);
  cairo_set_line_width(cr, u * 0.04);
  setColour(cr, shade(base, 0.35), 0.7);
  // The thinner light strokes one pixel higher than the dark cross act as its highlight.
  cairo_move_to(cr, a, a - 1);
  cairo_line_to(cr, b, b - 1);
  cairo_move_to(cr, b, a - 1);
  cairo_line_to(cr, a, b - 1);
  cairo_stroke(cr);
}

void frozen(cairo_t* cr, double u, Rgb base, int frame) {
  bevelTile(cr, 0, 0, u, u, base, u * 0.12);
  cairo_set_line_width(cr, std::max(1.0, u * 0.045));
  setColour(cr, shade(base, -0.35), 0.8);
  cairo_move_to(cr, u * 0.2, u * 0.3);
  cairo_line_to(cr, u * 0.45, u * 0.5);
  cairo_line_to(cr, u * 0.4, u * 0.8);
  cairo_move_to(cr, u * 0.45, u * 0.5);
  cairo_line_to(cr, u * 0.8, u * 0.42);
  cairo_stroke(cr);
  // A sparkle that wanders round the face.
  const double a = frame * M_PI / 2;
  const double sx = u / 2 + std::cos(a) * u * 0.22, sy = u / 2 + std::sin(a) * u * 0.22;
  setColour(cr, {1, 1, 1}, 0.95);
  starPath(cr, sx, sy, 4, u * 0.16, u * 0.035, 0);
  cairo_fill(cr);
}

void bomb(cairo_t* cr, double u, Rgb base, int frame) {
  bevelTile(cr, 0, 0, u, u, base, u * 0.1);
  glossSphere(cr, u * 0.47, u * 0.56, u * 0.3, rgb(0x2a2a34));
  cairo_set_line_width(cr, std::max(1.0, u * 0.07));
  setColour(cr, rgb(0xc8a060));
  cairo_move_to(cr, u * 0.62, u * 0.32);
  cairo_curve_to(cr, u * 0.7, u * 0.18, u * 0.78, u * 0.24, u * 0.8, u * 0.16);
  cairo_stroke(cr);
  const double flicker[kBlockFrames] = {1.0, 0.7, 1.15, 0.8};
  // The spark radius is 0.13 u times the flicker factor. The star is also turned by 0.4 rad per
  // frame.
  const double r = u * 0.13 * flicker[frame];
  cairo_pattern_t* p = cairo_pattern_create_radial(u * 0.8, u * 0.16, 0, u * 0.8, u * 0.16, r);
  addStop(p, 0, {1, 1, 0.8});
  addStop(p, 0.4, rgb(0xffb020));
  addStop(p, 1, rgb(0xff4000), 0);
  cairo_set_source(cr, p);
  starPath(cr, u * 0.8, u * 0.16, 6, r, r * 0.45, frame * 0.4);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void growth(cairo_t* cr, double u, Rgb base, int frame) {
  bevelTile(cr, 0, 0, u, u, shade(base, -0.35), u * 0.12);
  // The core radius is 0.22, 0.27, 0.22 and 0.17 u over frames 0 to 3, one full pulse per loop.
  const double pulse = 0.22 + 0.05 * std::sin(frame * M_PI / 2);
  cairo_pattern_t* halo = cairo_pattern_create_radial(u / 2, u / 2, 0, u / 2, u / 2, u * 0.45);
  addStop(halo, 0, shade(base, 0.6), 0.9);
  addStop(halo, 1, base, 0);
  cairo_set_source(cr, halo);
  cairo_rectangle(cr, 2, 2, u - 4, u - 4);
  cairo_fill(cr);
  cairo_pattern_destroy(halo);
  setColour(cr, shade(base, 0.1));
  for (int i = 0; i < 4; ++i) {
    const double a = i * M_PI / 2 + M_PI / 4;
    cairo_arc(cr, u / 2 + std::cos(a) * u * 0.2, u / 2 + std::sin(a) * u * 0.2, u * 0.09, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  glossSphere(cr, u / 2, u / 2, u * pulse, base);
}

void teleport(cairo_t* cr, double u, Rgb base, bool ready) {
  const double c = u / 2;
  for (int ring = 0; ring < 3; ++ring) {
    // The radii are 0.44, 0.32 and 0.20 u. Each arc covers three quarters of a circle, turned 1.1
    // rad further per ring. Only ready brightens the rings and turns the core white.
    const double r = u * (0.44 - ring * 0.12);
    cairo_set_line_width(cr, u * 0.07);
    setColour(cr, ready ? shade(base, 0.2 + ring * 0.25) : shade(base, -0.45), ready ? 1.0 : 0.75);
    cairo_arc(cr, c, c, r, ring * 1.1, ring * 1.1 + M_PI * 1.5);
    cairo_stroke(cr);
  }
  cairo_pattern_t* core = cairo_pattern_create_radial(c, c, 0, c, c, u * 0.18);
  addStop(core, 0, ready ? Rgb{1, 1, 1} : shade(base, -0.3), ready ? 1.0 : 0.8);
  addStop(core, 1, base, 0);
  cairo_set_source(cr, core);
  cairo_arc(cr, c, c, u * 0.18, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(core);
}

// A gate: closed at openness 0 (a solid slab the ball bounces from), open at 1 (brackets only).
void sensor(cairo_t* cr, double u, Rgb base, double openness) {
  const double in = u * 0.08;
  cairo_set_line_width(cr, u * 0.08);
  setColour(cr, shade(base, -0.2));
  const double l = u * 0.28;
  for (int corner = 0; corner < 4; ++corner) {
    // corner % 2 picks the right side and corner / 2 the bottom. Each bracket is two legs of 0.28
    // u running inward from an inset corner.
    const double x = corner % 2 ? u - in : in, y = corner / 2 ? u - in : in;
    const double dx = corner % 2 ? -l : l, dy = corner / 2 ? -l : l;
    cairo_move_to(cr, x + dx, y);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x, y + dy);
  }
  cairo_stroke(cr);
  if (openness >= 1) return;
  // Two shutters sliding apart.
  const double half = (u / 2 - in * 2) * (1 - openness);
  for (int side = 0; side < 2; ++side) {
    const double x = side == 0 ? in * 2 : u - in * 2 - half;
    cairo_rectangle(cr, x, in * 2, half, u - in * 4);
    fillVertical(cr, in * 2, u - in * 2, {{0, shade(base, 0.45)}, {0.5, base}, {1, shade(base, -0.4)}});
  }
  // The centre light shows only when the gate is fully closed.
  if (openness == 0) {
    setColour(cr, {1, 1, 1}, 0.9);
    cairo_arc(cr, u / 2, u / 2, u * 0.09, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

}  // namespace

void drawCells(const ArtContext& art, FrameList& out) {
  const int u = art.family.unit;
  auto cell = [&](const std::string& name, const std::function<void(cairo_t*)>& paint) {
    out.draw(name, u, u, paint);
  };
  const Rgb solid = art.colour("cells", "solid"), hard = art.colour("cells", "hard");
  cell("bl0", [&](cairo_t* cr) {
    bevelTile(cr, 0, 0, u, u, solid, u * 0.14);
    rivets(cr, u, solid);
  });
  cell("bl1", [&](cairo_t* cr) { hardPlate(cr, u, hard); });
  const char* hits[] = {"hit1", "hit2", "hit3", "hit4"};
  for (int kind = 0; kind < 4; ++kind) {
    const Rgb base = art.colour("cells", hits[kind]);
    for (int f = 0; f < kBlockFrames; ++f)
      cell(frameName(frameName("bl", kind + 2), f), [&](cairo_t* cr) {
        bevelTile(cr, 0, 0, u, u, base, u * 0.13);
        if (kind > 0) strengthDots(cr, u, kind + 1, base);
        glint(cr, u, f / double(kBlockFrames - 1), 0.35);
      });
  }
  const Rgb ice = art.colour("cells", "frozen");
  for (int f = 0; f < kBlockFrames; ++f) cell(frameName("bl6", f), [&](cairo_t* cr) { frozen(cr, u, ice, f); });
  const Rgb bombBase = art.colour("cells", "bomb");
  for (int f = 0; f < kBlockFrames; ++f) cell(frameName("bomb", f), [&](cairo_t* cr) { bomb(cr, u, bombBase, f); });
  const Rgb grow = art.colour("cells", "growth");
  for (int f = 0; f < kBlockFrames; ++f) cell(frameName("rbomb", f), [&](cairo_t* cr) { growth(cr, u, grow, f); });
  const Rgb tel = art.colour("cells", "teleport");
  // Frame 0 is the idle teleport and frame 1 the ready one.
  for (int f = 0; f < 2; ++f) cell(frameName("teleport", f), [&](cairo_t* cr) { teleport(cr, u, tel, f == 1); });
  // Frames "s0-0" to "s2-3". Openness goes 0, 1/3, 2/3 and 1, so frame 0 is the closed slab with
  // its centre light and frame 3 is brackets only.
  for (int s = 0; s < 3; ++s) {
    const Rgb base = art.colour("cells", "sensor" + std::to_string(s));
    for (int f = 0; f < kBlockFrames; ++f)
      cell(frameName(frameName("s", s) + "-", f),
           [&](cairo_t* cr) { sensor(cr, u, base, f / double(kBlockFrames - 1)); });
  }
}

}  // namespace datagen::art
