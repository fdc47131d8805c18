// Background strips per theme: tiles that repeat seamlessly both ways and loop in time,
// kept dark and calm so that the play field stays readable over them.
#include <cmath>
#include <cstring>

#include "Themes.h"
#include "art/Artwork.h"

namespace datagen::art {

namespace {

// Six frames per loop. t = tau * frame / 6 never reaches tau, so the step after the last frame is
// frame 0 again and the animation loops without a jump.
constexpr int kThemeFrames = 6;
constexpr double kTau = 2 * M_PI;

// A small deterministic generator for feature placement.
class Scatter {
 public:
  // The seed is multiplied and offset before the first step so that nearby seeds start far apart.
  explicit Scatter(unsigned seed) : state_(seed * 2654435761u + 1) {}
  double next() {
    // A linear congruential step with 32-bit unsigned wrap-around. The top 24 bits divided by 2^24
    // give a value in [0, 1).
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / double(1 << 24);
  }

 private:
  unsigned state_;
};

unsigned seedOf(const std::string& name) {
  // XORs in each byte of the name and multiplies after it. The same theme name always gives the
  // same seed, so its features sit in the same places in every frame and every run.
  unsigned h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// Shimmering light lines: two crossing periodic waves, bright where they cancel.
double caustic(double x, double y, double t, double size) {
  // Every term has a whole number of periods across size in both x and y, so the pattern tiles. t
  // only shifts the phases.
  const double a = std::sin(kTau * (2 * x + y) / size + t + 0.8 * std::sin(kTau * y / size + t));
  const double b = std::sin(kTau * (x - 2 * y) / size - t + 0.8 * std::sin(kTau * x / size - t));
  // c is 1 where a and b cancel and 0 where they sum to ±2. The fourth power narrows the bright
  // lines: |a + b| = 1 gives c = 0.5 and a result of 0.0625.
  const double c = 1 - std::fabs(a + b) / 2;
  return c * c * c * c;
}

struct Look {
  double depthShade;  // darkening of the base towards the tile's lower half, periodic
  double light;       // strength of the caustics
  double grain;       // slow colour variation
};

Look lookOf(const std::string& theme) {
  if (theme == "shallows" || theme == "lagoon") return {0.1, 0.32, 0.08};
  if (theme == "water") return {0.15, 0.16, 0.08};
  if (theme == "reef" || theme == "kelp") return {0.15, 0.22, 0.08};
  if (theme == "glacier") return {0.1, 0.25, 0.06};
  if (theme == "abyss" || theme == "trench") return {0.2, 0.06, 0.1};
  // Any theme not named above gets this default look.
  return {0.18, 0.1, 0.1};
}

void fillBase(cairo_surface_t* s, const std::string& theme, Rgb base, int frame) {
  // The flush before reading the raw data and the mark_dirty after writing it let cairo see the
  // direct pixel writes.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const Look look = lookOf(theme);
  const double t = kTau * frame / kThemeFrames;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // slow has one period across w in x and across h in y, so the colour variation matches at
      // opposite edges.
      const double slow = std::sin(kTau * x / w + kTau * y / h) * std::cos(kTau * 2 * y / h - kTau * x / w);
      // depth is 1 at y = 0 and y = h and 0 at y = h / 2. For abyss (depthShade 0.2), both edges
      // are shaded by -0.2 and the middle row is not darkened.
      const double depth = 0.5 + 0.5 * std::cos(kTau * y / h);
      Rgb c = shade(base, slow * look.grain - depth * look.depthShade);
      // The caustic strength times the theme's light, capped at 1, blends the pixel towards a much
      // lighter base.
      c = mix(c, shade(base, 0.75), std::min(1.0, caustic(x, y, t, w) * look.light));
      auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      // Every pixel is written fully opaque, with the alpha byte 0xFF in the top of the word and
      // red, green and blue below it.
      std::uint32_t px = 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
      // The XOR flips the lowest blue bit, so 0xFF00FF becomes 0xFF00FE.
      if ((px & 0xFFFFFF) == 0xFF00FF) px ^= 1;  // never the key colour
      std::memcpy(data + y * stride + x * 4, &px, 4);
    }
  cairo_surface_mark_dirty(s);
}

// Draws a feature at (x, y) and its copies one tile away, so it wraps across the edges.
void wrapped(cairo_t* cr, double size, const std::function<void(double, double)>& paint) {
  // Draws nine copies, shifted by -size, 0 and +size on each axis. Any part of a feature that
  // crosses one edge reappears at the opposite edge. The painters ignore the (0, 0) they are
  // passed and rely on the translation.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      cairo_save(cr);
      cairo_translate(cr, dx * size, dy * size);
      paint(0, 0);
      cairo_restore(cr);
    }
}

void features(cairo_t* cr, const std::string& theme, Rgb base, double size, int frame) {
  // The generator is built afresh for every frame from the theme alone. Only t and frame differ
  // between frames, so features move without jumping. The number and order of rnd.next() calls
  // fixes every later position, so adding a call moves the features after it.
  Scatter rnd(seedOf(theme));
  const double t = kTau * frame / kThemeFrames;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (theme == "kelp") {
    for (int i = 0; i < 3; ++i) {
      // Three strands, a third of the tile apart, each with a small random offset. A random phase
      // makes each strand sway out of step with the others.
      const double x0 = size * (0.15 + 0.33 * i + 0.1 * rnd.next()), phase = rnd.next() * kTau;
      wrapped(cr, size, [&](double, double) {
        cairo_set_line_width(cr, size * 0.05);
        setColour(cr, shade(base, -0.35), 0.8);
        for (int y = 0; y <= size; y += 2) {
          const double x = x0 + size * 0.05 * std::sin(kTau * y / size * 2 + phase + t);
          if (y == 0) cairo_move_to(cr, x, y);
          else cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
      });
    }
  } else if (theme == "reef") {
    for (int i = 0; i < 5; ++i) {
      const double x = size * rnd.next(), y = size * rnd.next(), r = size * (0.04 + 0.05 * rnd.next());
      const Rgb coral = i % 2 ? rgb(0xc05070) : rgb(0xc07040);
      wrapped(cr, size, [&](double, double) {
        for (int k = 0; k < 5; ++k) {
          const double a = k * kTau / 5 + i;
          setColour(cr, shade(mix(coral, base, 0.45), -0.15), 0.85);
          cairo_arc(cr, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.7, 0, kTau);
          cairo_fill(cr);
        }
      });
    }
  } else if (theme == "wreck" || theme == "ruins") {
    // Four rows of bricks. The lines sit on half-pixel coordinates so that thin strokes stay
    // crisp. Vertical joints come every two bricks, and ruins shifts every second row by one brick
    // to stagger them.
    const double rows = 4, brick = size / rows;
    cairo_set_line_width(cr, std::max(1.0, size / 80));
    setColour(cr, shade(base, -0.45), 0.7);
    for (int r = 0; r < rows; ++r) {
      cairo_move_to(cr, 0, r * brick + 0.5);
      cairo_line_to(cr, size, r * brick + 0.5);
      const double shift = theme == "ruins" && r % 2 ? brick : 0;
      for (double x = shift; x < size; x += 2 * brick) {
        cairo_move_to(cr, x + 0.5, r * brick);
        cairo_line_to(cr, x + 0.5, (r + 1) * brick);
      }
    }
    cairo_stroke(cr);
    // Only wreck adds a row of small studs, a quarter brick in from each joint.
    if (theme == "wreck")
      for (int r = 0; r < rows; ++r)
        for (double x = brick * 0.25; x < size; x += brick)
          glossSphere(cr, x, r * brick + brick * 0.2, std::max(1.0, size / 80), shade(base, 0.1), 0.7);
  } else if (theme == "cave" || theme == "glacier") {
    cairo_set_line_width(cr, std::max(1.0, size / 90));
    for (int i = 0; i < 6; ++i) {
      // Six cracks, placed by the theme-seeded generator.
      double x = size * rnd.next(), y = size * rnd.next();
      wrapped(cr, size, [&](double, double) {
        setColour(cr, theme == "glacier" ? shade(base, 0.5) : shade(base, -0.5), 0.5);
        cairo_move_to(cr, x, y);
        // The shape of each crack comes from a fixed seed i + 7, not from the theme, so cave and
        // glacier cracks differ only in position and colour. Each of the four segments moves at
        // most an eighth of the tile per axis.
        Scatter path(static_cast<unsigned>(i + 7));
        for (int k = 0; k < 4; ++k)
          cairo_rel_line_to(cr, size * (path.next() - 0.5) * 0.25, size * (path.next() - 0.5) * 0.25);
        cairo_stroke(cr);
      });
    }
  } else if (theme == "grotto" || theme == "abyss" || theme == "trench") {
    const int count = theme == "trench" ? 4 : 9;
    for (int i = 0; i < count; ++i) {
      const double x = size * rnd.next(), y = size * rnd.next(), phase = rnd.next() * kTau;
      // glow runs from 0 to 0.7 over one loop. Each light has its own phase, so they pulse out of
      // step.
      const double glow = 0.35 + 0.35 * std::sin(t + phase);
      const Rgb c = theme == "grotto" ? rgb(0x90ffe0) : rgb(0x80b0ff);
      wrapped(cr, size, [&](double, double) {
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, size * 0.03);
        addStop(p, 0, c, glow);
        addStop(p, 1, c, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y, size * 0.03, 0, kTau);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
      });
    }
  } else if (theme == "vent") {
    for (int i = 0; i < 3; ++i) {
      const double x = size * (0.2 + 0.3 * i), y0 = size * rnd.next();
      for (int k = 0; k < 4; ++k) {
        // Rises one tile per loop, so the last frame leads back into the first.
        const double y = std::fmod(y0 + size - (k * size / 4) - size * frame / kThemeFrames + 2 * size, size);
        wrapped(cr, size, [&](double, double) {
          setColour(cr, rgb(0xff9060), 0.25);
          // The sideways wobble depends only on y, so a bubble traces the same wavy path on every
          // pass.
          cairo_arc(cr, x + size * 0.02 * std::sin(y / size * kTau * 2), y, size * 0.02, 0, kTau);
          cairo_fill(cr);
        });
      }
    }
  } else if (theme == "shallows") {
    cairo_set_line_width(cr, std::max(1.0, size / 100));
    setColour(cr, rgb(0xe0d8a0), 0.12);
    // Four ripple lines at quarter heights. Each has two sine periods across the tile, so it meets
    // itself at the edges. They are the same in every frame; in shallows the motion comes from the
    // caustics of fillBase.
    for (int k = 0; k < 4; ++k) {
      for (int x = 0; x <= size; x += 2) {
        const double y = size * (k + 0.5) / 4 + size * 0.02 * std::sin(kTau * x / size * 2);
        if (x == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
      }
      cairo_stroke(cr);
    }
  }
}

void bubble(cairo_t* cr, double size) {
  // A radius of size / 2 - 0.5 keeps the antialiased rim inside the frame. The gradient goes from
  // a nearly clear centre to a bright white edge.
  const double c = size / 2, r = size / 2 - 0.5;
  cairo_pattern_t* p = cairo_pattern_create_radial(c, c, r * 0.3, c, c, r);
  addStop(p, 0, rgb(0xc0f0ff), 0.08);
  addStop(p, 0.8, rgb(0xa0e0ff), 0.4);
  addStop(p, 1, rgb(0xffffff), 0.85);
  cairo_set_source(cr, p);
  cairo_arc(cr, c, c, r, 0, kTau);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  setColour(cr, {1, 1, 1}, 0.9);
  // The highlight sits up and to the left and is never smaller than 0.7 px, so it shows on the
  // smallest bubbles.
  cairo_arc(cr, c - r * 0.35, c - r * 0.35, std::max(0.7, r * 0.2), 0, kTau);
  cairo_fill(cr);
}

}  // namespace

// Drawn in the order the game first needs them, which the pack keeps as its shelf order: the
// bubbles and the menus' background at start-up, then the levels' themes in level order.
void drawBackPack(const ArtContext& art, FrameList& out) {
  const double s = art.scale();
  for (int b = 0; b < 4; ++b) {
    // The four bubble sizes are (6 + 2b) * scale, but never less than 5 px. A unit of 22 gives 6,
    // 8, 10 and 12 px. A unit of 11 gives 3, 4, 5 and 6, raised to 5, 5, 5 and 6.
    const int size = std::max(5, int(std::lround((6 + 2 * b) * s)));
    out.draw("bubble" + std::to_string(b), size, size, [&](cairo_t* cr) { bubble(cr, size); });
  }
  const Size tile = art.family.size("backTile");
  // The menu theme comes first, then the level themes, each as six frames named theme plus frame,
  // for example "kelp0" to "kelp5".
  std::vector<std::string> themes = {std::string(kMenuTheme)};
  for (auto t : kLevelThemes) themes.emplace_back(t);
  for (const auto& theme : themes) {
    const Rgb base = art.colour("themes", theme);
    for (int f = 0; f < kThemeFrames; ++f)
      out.draw(theme + std::to_string(f), tile.w, tile.h, [&](cairo_t* cr) {
        // fillBase overwrites every pixel of the frame, so it must run before the features are
        // drawn on top. features gets tile.w as the size for both axes.
        fillBase(cairo_get_target(cr), theme, base, f);
        features(cr, theme, base, tile.w, f);
      });
  }
}

}  // namespace datagen::art
