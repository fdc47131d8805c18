// The paddle with its parts, the balls, their trails and the projectiles.
#include <algorithm>
#include <cmath>

#include "art/Artwork.h"

namespace datagen::art {

namespace {

// Balls and their trails are odd squares, so that a centre pixel sits on the ball's position;
// they grow with the cells from 7 px at the 22 px unit.
int ballSize(double scale) {
  // For example, scale 1.5 gives lround(10.5) = 11, and scale 1.3 gives 9. Any scale below 1 stays
  // at the 7 px floor.
  const int size = std::max(7, int(std::lround(7 * scale)));
  // Setting the low bit raises an even size by one, so 10 becomes 11, while odd sizes are left as
  // they are.
  return size | 1;
}

void ball(cairo_t* cr, double size, Rgb base, double glow) {
  const double m = size / 2;
  // Only glowing balls get the halo, which fills the whole frame. Their sphere then shrinks from
  // 3.3/3.5 to 2.8/3.5 of the half-size to leave room for the halo.
  if (glow > 0) {
    cairo_pattern_t* halo = cairo_pattern_create_radial(m, m, size / 7, m, m, m);
    addStop(halo, 0, shade(base, 0.4), glow);
    addStop(halo, 1, base, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
  }
  glossSphere(cr, m, m, m * (glow > 0 ? 2.8 : 3.3) / 3.5, base);
}

// Each older trail frame `age` is a fifth of the ball's radius smaller.
void trail(cairo_t* cr, double size, Rgb base, int age) {
  // Age 0 fills the whole half-size and age 2 fills 60% of it. The frame size does not change, so
  // each trail frame stays centred on the ball's pixel.
  const double m = size / 2, radius = m - age * m / 5;
  cairo_pattern_t* p = cairo_pattern_create_radial(m, m, 0, m, m, radius);
  addStop(p, 0, shade(base, 0.6));
  addStop(p, 0.6, base, 0.8);
  addStop(p, 1, base, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, m, m, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Radio waves at both ends of the paddle, growing with the frame.
void antenna(cairo_t* cr, double w, double h, int frame) {
  cairo_set_line_width(cr, std::max(1.0, h * 0.12));
  for (int wave = 0; wave < 3; ++wave) {
    // The term (wave + frame) % 3 picks each arc's radius and fade. Moving to the next frame
    // shifts which arc is largest, so the waves appear to travel outward across frames 0 to 2. The
    // left arcs open to the left, between 0.6 pi and 1.4 pi, and the right arcs open to the right.
    const double r = h * (0.3 + 0.22 * ((wave + frame) % 3));
    const double alpha = 1.0 - 0.3 * ((wave + frame) % 3);
    setColour(cr, rgb(0x80f0ff), alpha);
    cairo_arc(cr, h * 0.5, h * 0.5, r, M_PI * 0.6, M_PI * 1.4);
    cairo_stroke(cr);
    cairo_arc(cr, w - h * 0.5, h * 0.5, r, -M_PI * 0.4, M_PI * 0.4);
    cairo_stroke(cr);
  }
}

// Thruster glow under the paddle: idle flicker in frames 0 and 1, a flash in frame 2.
void underglow(cairo_t* cr, double w, double h, int frame) {
  // frame indexes this array directly and also picks the white flash for frame 2.
  const double strength[3] = {0.65, 0.85, 1.0};
  const Rgb c = frame == 2 ? rgb(0xffffff) : rgb(0x60d8ff);
  roundedRect(cr, 0, 0, w, h, h / 2);
  fillVertical(cr, 0, h, {{0, c, strength[frame]}, {1, c, 0}});
}

void jet(cairo_t* cr, double w, double h, bool pointsLeft, int frame) {
  // Frame 0 is a shorter flame, 75% of the width. The triangle and its gradient start at x0 on the
  // paddle side and point away from it.
  const double len = w * (frame == 0 ? 0.75 : 1.0);
  const double x0 = pointsLeft ? w : 0, dir = pointsLeft ? -1 : 1;
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x0 + dir * len, 0);
  addStop(p, 0, {1, 1, 0.85});
  addStop(p, 0.4, rgb(0x60d0ff), 0.9);
  addStop(p, 1, rgb(0x2060ff), 0);
  cairo_set_source(cr, p);
  cairo_move_to(cr, x0, h * 0.15);
  cairo_line_to(cr, x0 + dir * len, h / 2);
  cairo_line_to(cr, x0, h * 0.85);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The path is drawn for the left mount. For the right mount, the context is mirrored by
// translating by s and flipping x, so the same path serves both sides.
void gunMount(cairo_t* cr, double s, bool right) {
  cairo_save(cr);
  if (right) {
    cairo_translate(cr, s, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, s, s);
  addStop(p, 0, rgb(0xd0d8e0));
  addStop(p, 1, rgb(0x404858));
  cairo_set_source(cr, p);
  cairo_move_to(cr, 0, s);
  cairo_line_to(cr, s * 0.15, s * 0.2);
  cairo_line_to(cr, s, s * 0.2);
  cairo_line_to(cr, s, s);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1);
  setColour(cr, rgb(0x202430));
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void drawPaddle(cairo_t* cr, double w, double h, Rgb body) {
  // Each end cap is 18% of the width but at most 1.6 times the height, so long paddles keep short
  // caps.
  const double cap = std::min(w * 0.18, h * 1.6);
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
  fillVertical(cr, 0, h, {{0, shade(body, 0.55)}, {0.45, body}, {1, shade(body, -0.5)}});
  const Rgb capColour = rgb(0xe04030);
  for (int side = 0; side < 2; ++side) {
    cairo_save(cr);
    // Each cap rectangle is clipped to the paddle's rounded outline, so the cap follows the
    // rounded end.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    cairo_clip(cr);
    cairo_rectangle(cr, side == 0 ? 0 : w - cap, 0, cap, h);
    fillVertical(cr, 0, h, {{0, shade(capColour, 0.5)}, {0.5, capColour}, {1, shade(capColour, -0.5)}});
    cairo_restore(cr);
  }
  glossBand(cr, 2, 1, w - 4, h * 0.4, h * 0.2, 0.55);
  cairo_set_line_width(cr, 1);
  setColour(cr, shade(body, -0.7), 0.9);
  // The outline is stroked last, so it sits on top of the caps and the gloss.
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
  cairo_stroke(cr);
}

void drawPaddleAndBalls(const ArtContext& art, FrameList& out) {
  const Family& fam = art.family;
  const double s = art.scale();
  const char* balls[] = {"ball", "ghost", "fire", "ice", "plain"};
  const int size = ballSize(s);
  // Balls 2 and 3, keyed fire and ice, get the glow halo. The frames are named ball plus the index
  // plus 0, for example ball20.
  for (int b = 0; b < 5; ++b) {
    const Rgb c = art.colour("play", balls[b]);
    out.draw("ball" + std::to_string(b) + "0", size, size,
             [&](cairo_t* cr) { ball(cr, size, c, b == 2 || b == 3 ? 0.8 : 0); });
  }
  // Each trail set has three ages (0 to 2) at the ball's size, so its frames line up with the
  // ball's centre pixel.
  for (auto [set, key] : {std::pair{"ball_tf", "fire"}, std::pair{"ball_it", "ice"}}) {
    const Rgb c = art.colour("play", key);
    for (int f = 0; f < 3; ++f)
      out.draw(std::string(set) + std::to_string(f), size, size, [&](cairo_t* cr) { trail(cr, size, c, f); });
  }
  // The projectile size scales from 5 x 9 px and never goes below it. The mine frame is 2 px
  // wider.
  const int pw = std::max(5, int(std::lround(5 * s))), ph = std::max(9, int(std::lround(9 * s)));
  out.draw("mine0", pw + 2, ph, [&](cairo_t* cr) {
    glossSphere(cr, (pw + 2) / 2.0, ph * 0.6, (pw + 2) * 0.42, rgb(0x303040));
    setColour(cr, rgb(0xff3030));
    cairo_arc(cr, (pw + 2) / 2.0, ph * 0.22, (pw + 2) * 0.2, 0, 2 * M_PI);
    cairo_fill(cr);
  });
  for (int f = 0; f < 2; ++f)
    out.draw("rocket" + std::to_string(f), pw, ph, [&](cairo_t* cr) {
      cairo_move_to(cr, pw / 2.0, 0);
      cairo_line_to(cr, pw - 0.5, ph * 0.4);
      cairo_line_to(cr, pw - 0.5, ph);
      cairo_line_to(cr, 0.5, ph);
      cairo_line_to(cr, 0.5, ph * 0.4);
      cairo_close_path(cr);
      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, pw, 0);
      addStop(p, 0, rgb(0x808890));
      addStop(p, 0.4, f ? rgb(0xfff0a0) : rgb(0xf0f4f8));
      addStop(p, 1, rgb(0x505860));
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    });
  for (int f = 0; f < 2; ++f)
    out.draw("track" + std::to_string(f), pw, std::max(6, int(std::lround(6 * s))), [&](cairo_t* cr) {
      // In frame 1 the flame fills the frame height, and in frame 0 it fills 75% of it. The frame
      // itself is the same size in both.
      const double h = std::max(6, int(std::lround(6 * s))) * (f ? 1.0 : 0.75);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, pw, 0);
      cairo_line_to(cr, pw / 2.0, h);
      cairo_close_path(cr);
      fillVertical(cr, 0, h, {{0, {1, 1, 0.8}}, {0.5, rgb(0xff9020), 0.9}, {1, rgb(0xff2000), 0}});
    });
  const Rgb glue = art.colour("play", "glue");
  const int splashH = std::max(6, int(std::lround(6 * s)));
  for (int f = 0; f < 3; ++f)
    out.draw("pls" + std::to_string(f), fam.unit, splashH, [&](cairo_t* cr) {
      // The spread is 0.5, 0.75 and 1.0 for frames 0 to 2. Droplet alpha drops by 0.2 per frame,
      // and the middle droplet is the largest and sits highest.
      const double spread = 0.5 + f * 0.25;
      for (int d = 0; d < 5; ++d) {
        const double x = fam.unit / 2.0 + (d - 2) * fam.unit * 0.2 * spread;
        // For example, the middle droplet (d = 2) in frame 0 sits at splashH * (0.75 - 0.18 * 2 *
        // 0.5) = 0.57 * splashH.
        const double y = splashH * (0.75 - 0.18 * (2 - std::abs(d - 2)) * spread);
        glossSphere(cr, x, y, splashH * (0.28 - 0.04 * std::abs(d - 2)), glue, 1.0 - f * 0.2);
      }
    });

  const int h = fam.number("paddleHeight");
  const Rgb body = art.colour("play", "paddle");
  // For each of the three paddle widths this draws the body pl<i>, the antenna frames pl<i>g0 to
  // g2 (4 px taller than the body), and the underglow frames pl<i>ce0 to ce2 (60% of the width).
  for (int i = 0; i < 3; ++i) {
    const int w = fam.paddleWidth(i);
    const std::string pl = "pl" + std::to_string(i);
    out.draw(pl, w, h, [&](cairo_t* cr) { drawPaddle(cr, w, h, body); });
    for (int f = 0; f < 3; ++f)
      out.draw(pl + "g" + std::to_string(f), w, h + 4, [&](cairo_t* cr) { antenna(cr, w, h + 4, f); });
    const int glowW = int(w * 0.6), glowH = std::max(3, h / 2 + 1);
    for (int f = 0; f < 3; ++f)
      out.draw(pl + "ce" + std::to_string(f), glowW, glowH, [&](cairo_t* cr) { underglow(cr, glowW, glowH, f); });
  }
  // The jets match the paddle height. plxle frames point left and plxre frames point right.
  const int jw = std::max(6, int(std::lround(6 * s))), jh = h;
  for (int f = 0; f < 2; ++f) {
    out.draw("plxle" + std::to_string(f), jw, jh, [&](cairo_t* cr) { jet(cr, jw, jh, true, f); });
    out.draw("plxre" + std::to_string(f), jw, jh, [&](cairo_t* cr) { jet(cr, jw, jh, false, f); });
  }
  const int gw = std::max(4, int(std::lround(4 * s))), gh = std::max(6, int(std::lround(6 * s)));
  out.draw("gun_stv0", gw, gh, [&](cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, gw, 0);
    addStop(p, 0, rgb(0x505868));
    addStop(p, 0.45, rgb(0xe8ecf0));
    addStop(p, 1, rgb(0x384050));
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0.5, 0, gw - 1, gh);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setColour(cr, rgb(0x181c24));
    cairo_rectangle(cr, gw / 2.0 - 0.5, 0, 1, gh * 0.3);
    cairo_fill(cr);
  });
  const int ms = std::max(6, int(std::lround(6 * s)));
  // The right mount passes right = true, so gunMount mirrors it.
  out.draw("gun_rstatic0", ms, ms, [&](cairo_t* cr) { gunMount(cr, ms, true); });
  out.draw("gun_lstatic0", ms, ms, [&](cairo_t* cr) { gunMount(cr, ms, false); });
}

}  // namespace datagen::art
