// Images outside the packs: splash logo, header, loading pictures, flags, help picture and the
// touch buttons. All of them live in the family folders.
#include <cmath>

#include "art/Artwork.h"

namespace datagen::art {

namespace {

// Paints one image on a fresh surface of the given size and pairs it with its name. The surface is
// moved into the result, so the returned SingleImage owns it.
SingleImage image(const std::string& name, Size size, const std::function<void(cairo_t*)>& paint) {
  Surface s = newSurface(size.w, size.h);
  paintOn(s.get(), paint);
  return {name, std::move(s)};
}

// Lettering whose ink fits the box, with a dark outline and a glossy two-tone fill.
void fittedText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, Rgb top, Rgb bottom,
                double outlineShare) {
  // The font size starts at the box height and only ever shrinks, in proportion to the overflow.
  // For example, h = 40 with text 200 px wide at that size in a 100 px box gives size 20.
  double size = h;
  const double width = textWidth(cr, text, size);
  if (width > w) size *= w / width;
  // The outline is never thinner than one pixel. With a share of 0.09 and size 20, it is 1.8 px.
  const double outline = std::max(1.0, size * outlineShare);
  cairo_save(cr);
  // The gradient runs over the lettering's em box centred on the box middle, from y + h/2 - size/2
  // to y + h/2 + size/2, so the top colour lands at the top of the letters whatever size was
  // chosen.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y + h / 2 - size / 2, 0, y + h / 2 + size / 2);
  addStop(p, 0, top);
  addStop(p, 1, bottom);
  // This first pass lays down the dark outline and a flat fill in the top colour. The gradient
  // pass below covers only the fill and leaves the outline showing around it.
  centredText(cr, text, x + w / 2, y + h / 2, size, top, outline, rgb(0x0a1428));
  // Repaint the fill with the gradient over the flat fill.
  cairo_push_group(cr);
  // This white, outline-free lettering is used only as a mask, so the gradient is painted exactly
  // over the glyph shapes. Both patterns are destroyed afterwards, and save/restore gives the
  // caller back its source.
  centredText(cr, text, x + w / 2, y + h / 2, size, {1, 1, 1}, 0, {0, 0, 0});
  cairo_pattern_t* mask = cairo_pop_group(cr);
  cairo_set_source(cr, p);
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// The gradient covers the whole context: lightened water at the top, the water colour itself at
// 60% of the height and a darkened shade at the bottom. The shafts and sand are then drawn over
// it.
void seaScene(cairo_t* cr, double w, double h, Rgb water) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  addStop(g, 0, shade(water, 0.35));
  addStop(g, 0.6, water);
  addStop(g, 1, shade(water, -0.7));
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Light shafts from the surface.
  for (int i = 0; i < 5; ++i) {
    // There are five shafts, centred at 10%, 30%, 50%, 70% and 90% of the width. Each is a
    // quadrilateral that starts narrow at the top, widens downward and leans left by a tenth of
    // the width, fading from 16% white to transparent.
    const double x = w * (0.1 + 0.2 * i), spread = w * 0.08;
    cairo_move_to(cr, x - spread * 0.3, 0);
    cairo_line_to(cr, x + spread * 0.3, 0);
    cairo_line_to(cr, x + spread * 1.6 - w * 0.1, h);
    cairo_line_to(cr, x - spread * 0.4 - w * 0.1, h);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, {{0, {1, 1, 1}, 0.16}, {1, {1, 1, 1}, 0}});
  }
  // Sand with a soft ridge.
  cairo_move_to(cr, 0, h);
  // The sand path runs up the left edge to 90% of the height, curves to the right edge at 87% and
  // closes along the bottom. Its gradient starts at 85%, so the crest gets the light colour.
  cairo_line_to(cr, 0, h * 0.9);
  cairo_curve_to(cr, w * 0.3, h * 0.84, w * 0.6, h * 0.95, w, h * 0.87);
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  fillVertical(cr, h * 0.85, h, {{0, rgb(0xb8a070)}, {1, rgb(0x6a5838)}});
}

// Layer order matters. Wide white diagonals (0.3h) come first, then narrow red ones (0.12h) over
// them, then a white upright cross (0.4h) and a red one (0.24h) on top. Each later, narrower layer
// leaves a border of the earlier one.
void flagEn(cairo_t* cr, double w, double h) {
  setColour(cr, rgb(0x1f3a8a));
  cairo_paint(cr);
  cairo_set_line_width(cr, h * 0.3);
  setColour(cr, {1, 1, 1});
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, w, h);
  cairo_move_to(cr, w, 0);
  cairo_line_to(cr, 0, h);
  cairo_stroke(cr);
  cairo_set_line_width(cr, h * 0.12);
  setColour(cr, rgb(0xd0202a));
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, w, h);
  cairo_move_to(cr, w, 0);
  cairo_line_to(cr, 0, h);
  cairo_stroke(cr);
  setColour(cr, {1, 1, 1});
  cairo_rectangle(cr, w / 2 - h * 0.2, 0, h * 0.4, h);
  cairo_rectangle(cr, 0, h * 0.3, w, h * 0.4);
  cairo_fill(cr);
  setColour(cr, rgb(0xd0202a));
  cairo_rectangle(cr, w / 2 - h * 0.12, 0, h * 0.24, h);
  cairo_rectangle(cr, 0, h * 0.38, w, h * 0.24);
  cairo_fill(cr);
}

void flagDe(cairo_t* cr, double w, double h) {
  const Rgb bands[3] = {rgb(0x101010), rgb(0xdd1c1c), rgb(0xffcc00)};
  for (int i = 0; i < 3; ++i) {
    setColour(cr, bands[i]);
    // Each band is half a pixel taller than a third, so neighbouring antialiased edges overlap and
    // no seam shows between bands.
    cairo_rectangle(cr, 0, h * i / 3.0, w, h / 3.0 + 0.5);
    cairo_fill(cr);
  }
}

// Flag with a thin frame and a light sheen.
void flag(cairo_t* cr, double w, double h, const std::function<void(cairo_t*, double, double)>& paint) {
  // The flag is painted first, then gloss over its top 45%. A 1 px frame set half a pixel in
  // covers exactly the outermost row and column of pixels.
  paint(cr, w, h);
  glossBand(cr, 0, 0, w, h * 0.45, 0, 0.2);
  cairo_set_line_width(cr, 1);
  setColour(cr, rgb(0x101828), 0.8);
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_stroke(cr);
}

// A round glass button with a symbol drawn by paint on a 10 x 10 grid.
void touchButton(cairo_t* cr, double size, Rgb tint, const std::function<void(cairo_t*)>& symbol) {
  // The radius is one pixel short of half the size, leaving room for the ring's stroke. The radial
  // highlight is centred at 0.7 of the centre height, which puts it above the middle.
  const double c = size / 2, r = size / 2 - 1;
  cairo_pattern_t* p = cairo_pattern_create_radial(c, c * 0.7, r * 0.1, c, c, r);
  addStop(p, 0, shade(tint, 0.3), 0.85);
  addStop(p, 1, shade(tint, -0.5), 0.85);
  cairo_set_source(cr, p);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  // fill_preserve keeps the circle path so the white ring can be stroked on the same shape.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, std::max(1.5, size / 20));
  setColour(cr, {1, 1, 1}, 0.8);
  cairo_stroke(cr);
  glossBand(cr, c - r * 0.65, c - r * 0.9, r * 1.3, r * 0.7, r * 0.35, 0.35);
  cairo_save(cr);
  // The translate and scale map the 0..10 grid onto a square of 1.1 r centred on the button. For
  // size 40: r = 19, the scale is 2.09 and the symbol spans about 20.9 px. The symbol callback
  // only adds paths; the white fill happens here.
  cairo_translate(cr, c - r * 0.55, c - r * 0.55);
  cairo_scale(cr, r * 0.11, r * 0.11);
  symbol(cr);
  setColour(cr, {1, 1, 1});
  cairo_fill(cr);
  cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double r) {
  // The star has five points and an inner radius of 0.45 r. Its gradient spans from cy - r to cy +
  // r, the star's full height.
  starPath(cr, cx, cy, 5, r, r * 0.45, 0);
  fillVertical(cr, cy - r, cy + r, {{0, rgb(0xfff0a0)}, {1, rgb(0xf0a020)}}, true);
  cairo_set_line_width(cr, 1);
  setColour(cr, rgb(0x604000));
  cairo_stroke(cr);
}

}  // namespace

void drawLogo(cairo_t* cr, double x, double y, double w, double h, const ArtContext& art) {
  const Rgb title = art.colour("menu", "title"), accent = art.colour("menu", "accent");
  // Boxes wider than four heights get both words on one line. Any other box stacks the second
  // word, smaller and inset, under the first.
  if (w > 4 * h) {
    // A wide, low box (the menu header) takes both words on one line.
    const double first = textWidth(cr, "ZELVAR", h), gap = textWidth(cr, " ", h) * 0.6,
                 second = textWidth(cr, "ONDEL", h);
    // The scale never exceeds 1 and shrinks the pair uniformly so it fits, keeping it centred.
    // Passing each word's scaled width as its box makes fittedText shrink both words to the same
    // size, h * scale.
    const double scale = std::min(1.0, w / (first + gap + second));
    const double left = x + (w - (first + gap + second) * scale) / 2;
    fittedText(cr, "ZELVAR", left, y, first * scale, h, shade(title, 0.5), shade(title, -0.25), 0.09);
    fittedText(cr, "ONDEL", left + (first + gap) * scale, y, second * scale, h, shade(accent, 0.5),
               shade(accent, -0.3), 0.09);
    return;
  }
  // In the stacked layout, the first word takes the top 62% at full width. The second sits in the
  // middle 60% of the width, starting at 60% of the height and 38% tall, so the two boxes overlap
  // by 2% of h.
  fittedText(cr, "ZELVAR", x, y, w, h * 0.62, shade(title, 0.5), shade(title, -0.25), 0.09);
  fittedText(cr, "ONDEL", x + w * 0.2, y + h * 0.6, w * 0.6, h * 0.38, shade(accent, 0.5), shade(accent, -0.3), 0.1);
}

// Sizes come from family lookups by key, and images are appended in a fixed order. The lambdas
// capture locals by reference, so they must be run before this function returns.
std::vector<SingleImage> drawSingleImages(const ArtContext& art) {
  const Family& fam = art.family;
  const Rgb water = art.colour("themes", "water");
  std::vector<SingleImage> out;
  const Size splash = fam.size("splash");
  out.push_back(image("quintaro", splash, [&](cairo_t* cr) { drawLogo(cr, 0, 0, splash.w, splash.h, art); }));
  const Size header = fam.size("header0");
  out.push_back(image("header0", header, [&](cairo_t* cr) { drawLogo(cr, 0, 0, header.w, header.h, art); }));
  // The background is sized to the family's largest screen.
  const Size screen = fam.largestScreen();
  out.push_back(image("img/back", screen, [&](cairo_t* cr) {
    // No lettering: the loading screen and the menus draw "header0" over its top.
    seaScene(cr, screen.w, screen.h, water);
  }));
  const Size platform = fam.size("platform");
  out.push_back(image("platform", platform, [&](cairo_t* cr) {
    // A rock ledge with the paddle resting on it and a ball above.
    const double pw = platform.w, ph = platform.h;
    // The ledge is a closed curve from the bottom-left corner, rising toward 55% of the height and
    // back down to the bottom-right. The paddle sits on it at 45% of the height, 35% of the width
    // and centred. The ball is at 22% of the height, with a radius of a tenth of the height.
    cairo_move_to(cr, 0, ph);
    cairo_curve_to(cr, pw * 0.1, ph * 0.55, pw * 0.9, ph * 0.55, pw, ph);
    cairo_close_path(cr);
    fillVertical(cr, ph * 0.55, ph, {{0, rgb(0x6a7080)}, {1, rgb(0x2a3040)}});
    const double bw = pw * 0.35, bh = ph * 0.16;
    cairo_save(cr);
    cairo_translate(cr, (pw - bw) / 2, ph * 0.45);
    drawPaddle(cr, bw, bh, art.colour("play", "paddle"));
    cairo_restore(cr);
    glossSphere(cr, pw / 2, ph * 0.22, ph * 0.1, art.colour("play", "ball"));
  }));
  const Size badge = fam.size("badge");
  out.push_back(image("new", badge, [&](cairo_t* cr) {
    // The pill shape is inset half a pixel with a corner radius of half the height, so its ends
    // are fully round.
    roundedRect(cr, 0.5, 0.5, badge.w - 1, badge.h - 1, badge.h / 2.0);
    fillVertical(cr, 0, badge.h, {{0, rgb(0xff6050)}, {1, rgb(0xb01818)}});
    fittedText(cr, "NEW!", 2, 1, badge.w - 4, badge.h - 2, {1, 1, 1}, rgb(0xffe0a0), 0.08);
  }));
  out.push_back(image("rate", badge, [&](cairo_t* cr) {
    // The star radius is capped by half the height and a sixth of the width, so three stars spaced
    // 2r apart fit. For a 60 x 16 badge, r = min(7.5, 10) = 7.5 and the centres fall at 15, 30 and
    // 45. The outer two sit 0.5 px lower.
    const double r = std::min(badge.h / 2.0 - 0.5, badge.w / 6.0);
    for (int i = 0; i < 3; ++i) star(cr, badge.w / 2.0 + (i - 1) * r * 2, badge.h / 2.0 + (i == 1 ? 0 : 0.5), r);
  }));
  const Size info = fam.size("info");
  out.push_back(image("info", info, [&](cairo_t* cr) {
    // A small play scene: blocks above, a ball in flight, the paddle below.
    seaScene(cr, info.w, info.h, water);
    // Ten columns, each u = width / 10 wide, hold two rows of blocks 0.6 u tall starting 0.3 u
    // from the top. Colours cycle through four "cells" entries by (c + r) % 4, so the second row
    // is shifted by one.
    const double u = info.w / 10.0;
    const char* kinds[] = {"hit1", "hit2", "hit3", "hit4"};
    for (int c = 0; c < 10; ++c)
      for (int r = 0; r < 2; ++r) {
        const Rgb k = art.colour("cells", kinds[(c + r) % 4]);
        bevelTile(cr, c * u, r * u * 0.6 + u * 0.3, u, u * 0.6, k, std::max(1.0, u * 0.12));
      }
    glossSphere(cr, info.w * 0.6, info.h * 0.6, u * 0.25, art.colour("play", "ball"));
    // The translation is not undone because the paddle is the last thing drawn. It sits at 40% of
    // the width and 80% of the height, 3 u wide.
    cairo_translate(cr, info.w * 0.4, info.h * 0.8);
    drawPaddle(cr, u * 3, info.h * 0.1, art.colour("play", "paddle"));
  }));
  const Size flagSize = fam.size("flag");
  out.push_back(image("lang_en", flagSize, [&](cairo_t* cr) { flag(cr, flagSize.w, flagSize.h, flagEn); }));
  out.push_back(image("lang_de", flagSize, [&](cairo_t* cr) { flag(cr, flagSize.w, flagSize.h, flagDe); }));
  // Every touch button is drawn as a circle with touch.w as its size; touch.h is not used.
  const Size touch = fam.size("touchButton");
  out.push_back(image("but_launch", touch, [&](cairo_t* cr) {
    touchButton(cr, touch.w, rgb(0x30a050), [](cairo_t* c) {
      // This is an upward arrow: a head from (1,6) through the apex (5,1) to (9,6), and a shaft
      // 2.6 grid units wide down to 9.5.
      cairo_move_to(c, 5, 1);
      cairo_line_to(c, 9, 6);
      cairo_line_to(c, 6.3, 6);
      cairo_line_to(c, 6.3, 9.5);
      cairo_line_to(c, 3.7, 9.5);
      cairo_line_to(c, 3.7, 6);
      cairo_line_to(c, 1, 6);
      cairo_close_path(c);
    });
  }));
  out.push_back(image("but_pause", touch, [&](cairo_t* cr) {
    touchButton(cr, touch.w, rgb(0x4060b0), [](cairo_t* c) {
      cairo_rectangle(c, 2, 1.5, 2.2, 7);
      cairo_rectangle(c, 5.8, 1.5, 2.2, 7);
    });
  }));
  // Side 0 yields "but_radio_l" and side 1 yields "but_radio_r". The side is captured by value
  // into the symbol callback.
  for (int side = 0; side < 2; ++side)
    out.push_back(image(side ? "but_radio_r" : "but_radio_l", touch, [&](cairo_t* cr) {
      touchButton(cr, touch.w, rgb(0xb07020), [side](cairo_t* c) {
        // A curved arrow turning the ball's course.
        if (side) {
          // Translating by 10 and then scaling x by -1 maps x to 10 - x, which mirrors the symbol
          // across the grid's middle.
          cairo_translate(c, 10, 0);
          cairo_scale(c, -1, 1);
        }
        // The outer arc (radius 5.5) and inner arc (radius 3) about (6.5, 8.5) enclose a curved
        // band from angle 0 to -0.55 pi. The triangle that follows is the arrow head near the
        // band's upper end.
        cairo_arc_negative(c, 6.5, 8.5, 5.5, 0, -M_PI * 0.55);
        cairo_arc(c, 6.5, 8.5, 3, -M_PI * 0.55, 0);
        cairo_close_path(c);
        cairo_move_to(c, 0.6, 3.2);
        cairo_line_to(c, 6.2, 0.2);
        cairo_line_to(c, 5.6, 6.8);
        cairo_close_path(c);
      });
    }));
  return out;
}

}  // namespace datagen::art
