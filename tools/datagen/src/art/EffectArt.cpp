// Effect animations, particles, walls and the radio antenna.
#include <cmath>

#include "art/Artwork.h"

namespace datagen::art {

namespace {

// `t` runs from 0 to 1. The radius grows from 0.18 to 0.5 of the size, and `fade` (1−t²) stays
// high early and drops fast at the end. At t=0.5, r is 0.34·size and fade is 0.75.
void explosion(cairo_t* cr, double size, double t) {
  const double c = size / 2, r = size * (0.18 + 0.32 * t);
  const double fade = 1.0 - t * t;
  cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, r);
  addStop(p, 0, {1, 1, 0.85}, fade);
  addStop(p, 0.35, rgb(0xffc030), fade);
  addStop(p, 0.7, rgb(0xff5010), fade * 0.8);
  // The outer stop has zero alpha, so the edge of the blast softens out.
  addStop(p, 1, rgb(0x802000), 0);
  cairo_set_source(cr, p);
  starPath(cr, c, c, 9, r, r * 0.72, t * 0.8);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Smoke ring as it dies down.
  if (t > 0.4) {
    cairo_set_line_width(cr, size * 0.05);
    setColour(cr, rgb(0x606070), (t - 0.4) * fade);
    cairo_arc(cr, c, c, r * 0.95, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
}

// Shards flying out from the centre; t runs 0..1 over the effect.
void shards(cairo_t* cr, double u, double t, Rgb colour) {
  const double c = u / 2;
  // Six shards sit 60° apart, offset by 0.3 rad. Between t=0 and 1 they fly from 0.1u to 0.48u,
  // shrink to 40% of their size, spin by 3 rad and fade to 30% opacity.
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3 + 0.3;
    const double d = u * (0.1 + 0.38 * t);
    const double x = c + std::cos(a) * d, y = c + std::sin(a) * d;
    const double s = u * 0.16 * (1 - t * 0.6);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a + t * 3);
    cairo_move_to(cr, -s, -s * 0.6);
    cairo_line_to(cr, s, 0);
    cairo_line_to(cr, -s * 0.4, s * 0.7);
    cairo_close_path(cr);
    setColour(cr, shade(colour, 0.3), 1 - t * 0.7);
    // The triangle path is kept so the darker outline can be stroked over the same shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    setColour(cr, shade(colour, -0.5), 1 - t * 0.7);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // The flash paints the whole frame with a radial glow, 0.8 opaque at the centre at t=0 and gone
  // at t=1.
  cairo_pattern_t* flash = cairo_pattern_create_radial(c, c, 0, c, c, u * 0.45);
  addStop(flash, 0, {1, 1, 1}, 0.8 * (1 - t));
  addStop(flash, 1, colour, 0);
  cairo_set_source(cr, flash);
  cairo_paint(cr);
  cairo_pattern_destroy(flash);
}

// Two rings run half a cycle apart, and `fmod` wraps each phase into 0..1. A ring that reaches its
// widest restarts small and opaque. At t=0.75, the second ring's phase is 0.25, so r=0.195u.
void teleportFlash(cairo_t* cr, double u, double t, Rgb colour) {
  const double c = u / 2;
  cairo_set_line_width(cr, u * 0.08);
  for (int ring = 0; ring < 2; ++ring) {
    const double r = u * (0.12 + 0.3 * std::fmod(t + ring * 0.5, 1.0));
    setColour(cr, shade(colour, 0.5), 1 - std::fmod(t + ring * 0.5, 1.0) * 0.7);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  setColour(cr, {1, 1, 1}, 0.9);
  starPath(cr, c, c, 4, u * 0.3 * (1 - t * 0.5), u * 0.06, t * M_PI / 2);
  cairo_fill(cr);
}

// The gradient runs from 0.4r to r and gets more opaque toward the rim, so the middle stays
// see-through. `alpha` scales every stop and the highlight dot.
void bubble(cairo_t* cr, double size, double r, double alpha) {
  const double c = size / 2;
  cairo_pattern_t* p = cairo_pattern_create_radial(c, c, r * 0.4, c, c, r);
  addStop(p, 0, rgb(0xd0f4ff), 0.1 * alpha);
  addStop(p, 0.85, rgb(0xb0e8ff), 0.55 * alpha);
  addStop(p, 1, rgb(0xffffff), 0.9 * alpha);
  cairo_set_source(cr, p);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  setColour(cr, {1, 1, 1}, alpha);
  cairo_arc(cr, c - r * 0.35, c - r * 0.35, std::max(0.6, r * 0.22), 0, 2 * M_PI);
  cairo_fill(cr);
}

// A bevelled steel tile with two rivet spheres at the quarter points of its length.
void girder(cairo_t* cr, double w, double h, Rgb steel) {
  bevelTile(cr, 0, 0, w, h, steel, std::max(1.0, h * 0.18));
  for (double x : {w * 0.25, w * 0.75}) glossSphere(cr, x, h / 2, std::max(1.0, h * 0.14), shade(steel, 0.2));
}

// The gradient runs across the width only, which shades the tile as a vertical cylinder. The
// darker band at the top is at least 2 pixels high, so tiles stacked along the wall show it at
// each join.
void pipe(cairo_t* cr, double w, double h, Rgb steel) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  addStop(p, 0, shade(steel, -0.6));
  addStop(p, 0.3, shade(steel, 0.55));
  addStop(p, 0.6, steel);
  addStop(p, 1, shade(steel, -0.65));
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A collar at each tile join.
  cairo_pattern_t* collar = cairo_pattern_create_linear(0, 0, w, 0);
  addStop(collar, 0, shade(steel, -0.7));
  addStop(collar, 0.35, shade(steel, 0.3));
  addStop(collar, 1, shade(steel, -0.75));
  cairo_set_source(cr, collar);
  cairo_rectangle(cr, 0, 0, w, std::max(2.0, w * 0.4));
  cairo_fill(cr);
  cairo_pattern_destroy(collar);
}

}  // namespace

void drawEffects(const ArtContext& art, FrameList& out) {
  const int u = art.family.unit;
  const double s = art.scale();
  // Explosion and shard frames use f/(n−1), so the last frame reaches t=1. Teleport frames use f/n
  // and stop at 0.75, because t=1 would repeat frame 0 of the ring cycle when the effect loops.
  constexpr int kExplosion = 6, kShards = 5, kTeleport = 4, kBubbles = 5;
  for (int f = 0; f < kExplosion; ++f)
    out.draw("fx_expl" + std::to_string(f), 3 * u, 3 * u,
             [&](cairo_t* cr) { explosion(cr, 3 * u, f / double(kExplosion - 1)); });
  for (int f = 0; f < kShards; ++f) {
    // `t` is 0, 0.25, 0.5, 0.75 and 1 across the five shard frames, and the ball and ice sets
    // share it.
    const double t = f / double(kShards - 1);
    out.draw("fx_bl_db" + std::to_string(f), u, u, [&](cairo_t* cr) { shards(cr, u, t, art.colour("play", "ball")); });
    out.draw("fx_ice_db" + std::to_string(f), u, u, [&](cairo_t* cr) { shards(cr, u, t, art.colour("cells", "frozen")); });
  }
  for (int f = 0; f < kTeleport; ++f)
    out.draw("fx_tel" + std::to_string(f), u, u,
             [&](cairo_t* cr) { teleportFlash(cr, u, f / double(kTeleport), art.colour("cells", "teleport")); });
  // Particles age through the frames: they swell a little and fade; frame 0 gives the size.
  const int b = std::max(5, int(std::lround(7 * s)));
  // The bubble radius grows from 0.3b to 0.46b and its alpha falls from 1 to 0.4. Frame 4, for
  // example, has r=0.46b and alpha=0.4, and the radius stays inside the b×b frame.
  for (int f = 0; f < kBubbles; ++f)
    out.draw("bubble" + std::to_string(f), b, b,
             [&](cairo_t* cr) { bubble(cr, b, b * (0.3 + 0.04 * f), 1.0 - f * 0.15); });
  const Rgb steel = art.colour("play", "steel");
  out.draw("antenna", std::max(6, int(std::lround(6 * s))), std::max(10, int(std::lround(10 * s))), [&](cairo_t* cr) {
    // This repeats the frame size given to `draw` above. The two must stay in step, or the mast
    // and ball will not fit the frame.
    const double w = std::max(6, int(std::lround(6 * s))), h = std::max(10, int(std::lround(10 * s)));
    cairo_set_line_width(cr, std::max(1.0, w * 0.2));
    setColour(cr, steel);
    cairo_move_to(cr, w / 2, h);
    cairo_line_to(cr, w / 2, h * 0.3);
    cairo_stroke(cr);
    glossSphere(cr, w / 2, h * 0.25, w * 0.3, rgb(0xff4040));
  });
  // The safety net below the paddle, as wide as the widest screen of the family.
  const int netW = art.family.largestScreen().w, netH = std::max(3, int(std::lround(4 * s)));
  // The rails lie half a pixel in from each edge, so one-pixel lines land on whole pixel rows.
  out.draw("net", netW, netH, [&](cairo_t* cr) {
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0x80f0ff), 0.85);
    cairo_move_to(cr, 0, 0.5);
    cairo_line_to(cr, netW, 0.5);
    cairo_move_to(cr, 0, netH - 0.5);
    cairo_line_to(cr, netW, netH - 0.5);
    // Each cross spans netH×netH and the crosses repeat every 2·netH, with a gap between them,
    // across the whole width.
    for (double x = 0; x < netW; x += netH * 2) {
      cairo_move_to(cr, x, 0);
      cairo_line_to(cr, x + netH, netH);
      cairo_move_to(cr, x + netH, 0);
      cairo_line_to(cr, x, netH);
    }
    cairo_stroke(cr);
  });
  // Tiles are two cells long. The horizontal border is half a cell thick, using integer division,
  // so an odd unit rounds down.
  const int tile = 2 * u;
  out.draw("border-h", tile, u / 2, [&](cairo_t* cr) { girder(cr, tile, u / 2, steel); });
  // The vertical wall widths come from the family's art section rather than from the unit.
  const int wall = art.family.number("borderV");
  out.draw("border-v", wall, tile, [&](cairo_t* cr) { pipe(cr, wall, tile, steel); });
  const int outer = art.family.number("borderOuter");
  const Rgb frame = art.colour("play", "frame");
  // The two highlight bars sit one unit apart inside the two-unit tile, so they repeat once per
  // cell when tiles are stacked.
  out.draw("borderV", outer, tile, [&](cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, outer, 0);
    addStop(p, 0, shade(frame, -0.5));
    addStop(p, 1, shade(frame, -0.2));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    setColour(cr, shade(frame, 0.15));
    for (int i = 0; i < 2; ++i) {
      cairo_rectangle(cr, 1, i * u + u * 0.1, outer - 2, std::max(1.0, u * 0.08));
      cairo_fill(cr);
    }
  });
}

}  // namespace datagen::art
