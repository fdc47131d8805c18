// Menu buttons with their lamps and accents, selection arrows, the screen frame decoration,
// scroll marks, soft-key plates, top corners and the help logo.
#include <cmath>
#include <functional>

#include "art/Artwork.h"

namespace datagen::art {

namespace {

// Number of frames in the selection-arrow animation; arrow() also spreads one full sine period
// over this many frames, and one itemLOn/itemROn pair is drawn per frame.
constexpr int kArrowFrames = 4;
// Number of lit lamp phases; it sizes phaseLevel and sets how many ledOnK- sets are drawn,
// matching the ledOn0- to ledOn3- sets listed by menuPackRules and checkMenuGeometry.
constexpr int kLedPhases = 4;
const Rgb kSlot = rgb(0x0c1424);  // the socket colour behind the buttons' rounded ends

// A steel button piece; the ends of the whole button are rounded into the dark socket.
void steel(cairo_t* cr, double w, double h, Rgb base, bool roundLeft, bool roundRight) {
  // Painting the whole surface with the socket colour first leaves the corners outside the rounded
  // ends opaque rather than transparent, which matters because the itemSteel frames are checked as
  // opaque.
  setColour(cr, kSlot);
  cairo_paint(cr);
  const double r = h * 0.2;
  // An end that is not rounded starts r pixels outside the surface, so its rounded corner falls
  // off the image and the cut edge is straight; for example h = 20 gives r = 4 and a left edge at
  // -4.
  const double x0 = roundLeft ? 0.5 : -r, x1 = roundRight ? w - 0.5 : w + r;
  roundedRect(cr, x0, 0.5, x1 - x0, h - 1, r);
  // The stops run from a bright top edge down to base at mid-height and then get darker towards
  // the bottom, with a small step at 0.5 to 0.55 giving a hard middle line.
  fillVertical(cr, 0, h, {{0, shade(base, 0.7)}, {0.12, shade(base, 0.35)}, {0.5, base}, {0.55, shade(base, -0.12)}, {0.9, shade(base, -0.4)}, {1, shade(base, -0.65)}});
  // Fine horizontal brushing.
  for (int y = 2; y < h - 2; y += 2) {
    setColour(cr, {1, 1, 1}, 0.06);
    // Each 1 px line is limited to the body's span less 2 px at each end and to the surface width,
    // so a rounded end at x0 = 0.5 starts its lines at 2.5, and a straight end starts them at 0.
    cairo_rectangle(cr, std::max(0.0, x0 + 2), y, std::min(w, x1 - 2) - std::max(0.0, x0 + 2), 1);
    cairo_fill(cr);
  }
}

// A vertical lamp of w x h; level 0 = unlit, up to 1 = brightest.
void lamp(cairo_t* cr, double w, double h, Rgb lit, Rgb unlit, double level) {
  // The lamp body is 70% of the width and 62% of the height, centred in the frame.
  const double lw = w * 0.7, lh = h * 0.62, x = (w - lw) / 2, y = (h - lh) / 2;
  setColour(cr, rgb(0x0a0e16));
  // A dark rim 1 px larger on every side; a radius of half the width gives fully round ends.
  roundedRect(cr, x - 1, y - 1, lw + 2, lh + 2, lw / 2 + 1);
  cairo_fill(cr);
  // The body colour is blended from the unlit to the lit colour by level, so level 0 shows the
  // unlit colour and no glow is drawn.
  const Rgb c = mix(unlit, lit, level);
  if (level > 0) {
    // The halo is radial with a radius of half the frame height, starting at alpha 0.55 × level in
    // the centre and fading to 0.
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, h * 0.5);
    addStop(glow, 0, lit, 0.55 * level);
    addStop(glow, 1, lit, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
  }
  // A horizontal gradient across the lamp gives it a rounded look; its highlight stop at 40% gets
  // brighter as level rises.
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + lw, 0);
  addStop(p, 0, shade(c, -0.3));
  addStop(p, 0.4, shade(c, 0.5 * level));
  addStop(p, 1, shade(c, -0.4));
  cairo_set_source(cr, p);
  roundedRect(cr, x, y, lw, lh, lw / 2);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The specular spot goes from alpha 0.35 when unlit to 0.75 at full level.
  setColour(cr, {1, 1, 1}, 0.35 + 0.4 * level);
  roundedRect(cr, x + lw * 0.25, y + lh * 0.08, lw * 0.3, lh * 0.35, lw * 0.15);
  cairo_fill(cr);
}

// A dark pill at 80% alpha lies behind an inner pill whose colour runs from a darkened c at level
// 0 to c at level 1, with alpha 0.4 to 1.0.
void accent(cairo_t* cr, double w, double h, Rgb c, double level) {
  setColour(cr, rgb(0x0a0e16), 0.8);
  roundedRect(cr, 0, 0, w, h, h / 2);
  cairo_fill(cr);
  setColour(cr, mix(shade(c, -0.6), c, level), 0.4 + 0.6 * level);
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
  cairo_fill(cr);
}

// A chevron pointing right, glowing more strongly as the frame advances.
void arrow(cairo_t* cr, double w, double h, Rgb c, int frame) {
  // The formula reduces to 0.5 + 0.5·sin(frame·π/2), so frames 0 to 3 give glow 0.5, 1, 0.5 and 0.
  const double glow = 0.5 + 0.5 * std::sin(frame * M_PI / kArrowFrames * 2);
  // The chevron's height is capped at 60% of h and at 1.6 times its width, so a wide frame does
  // not give an over-tall arrow.
  const double cy = h / 2, aw = w * 0.85, ah = std::min(h * 0.6, aw * 1.6);
  cairo_move_to(cr, (w - aw) / 2, cy - ah / 2);
  cairo_line_to(cr, (w + aw) / 2, cy);
  cairo_line_to(cr, (w - aw) / 2, cy + ah / 2);
  // The fourth point is a notch 30% in from the back, which gives the chevron its swallow-tail
  // shape.
  cairo_line_to(cr, (w - aw) / 2 + aw * 0.3, cy);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 2);
  setColour(cr, rgb(0x081020));
  // The path is kept after the stroke so that fillVertical fills the same outline, over the inner
  // half of the dark outline.
  cairo_stroke_preserve(cr);
  fillVertical(cr, cy - ah / 2, cy + ah / 2, {{0, shade(c, 0.4 + 0.4 * glow)}, {1, shade(c, -0.3)}});
}

void triangle(cairo_t* cr, double w, double h, int direction, Rgb c) {
  // direction: 0 up, 1 down, 2 left, 3 right
  const double pts[4][6] = {{w / 2, 0, w, h, 0, h}, {0, 0, w, 0, w / 2, h},
                            {0, h / 2, w, 0, w, h}, {0, 0, w, h / 2, 0, h}};
  // Callers pass direction 0 to 3, which picks one row of three corner points.
  const double* p = pts[direction];
  cairo_move_to(cr, p[0], p[1]);
  cairo_line_to(cr, p[2], p[3]);
  cairo_line_to(cr, p[4], p[5]);
  cairo_close_path(cr);
  setColour(cr, c);
  cairo_fill(cr);
}

// Dark navy plate with a steel rim; used for the title plate and the bottom plate.
void plate(cairo_t* cr, double w, double h, Rgb fill, Rgb rim, double radius) {
  // The outline is inset by 1 px so the 2 px rim stroke stays inside the surface.
  roundedRect(cr, 1, 1, w - 2, h - 2, radius);
  fillVertical(cr, 0, h, {{0, shade(fill, 0.25)}, {1, shade(fill, -0.4)}}, true);
  cairo_set_line_width(cr, 2);
  setColour(cr, rim);
  cairo_stroke(cr);
  // A gloss band covers the top 45% of the plate, inside the rim.
  glossBand(cr, 3, 3, w - 6, (h - 6) * 0.45, radius * 0.6, 0.18);
}

void bolt(cairo_t* cr, double x, double y, double r, Rgb steelColour) { glossSphere(cr, x, y, r, steelColour); }

}  // namespace

// Each out.draw names a frame, gives its size and paints it with a lambda; each out.mirror call
// comes after the frame it copies has been drawn. All sizes come from the family by frame name, so
// they are the sizes that the geometry checks compare.
void drawMenuPack(const ArtContext& art, FrameList& out) {
  const Family& fam = art.family;
  const Rgb st = art.colour("menu", "steel"), on = art.colour("menu", "ledOn"),
            off = art.colour("menu", "ledOff"), acc = art.colour("menu", "accent"),
            plateColour = art.colour("menu", "plate"), title = art.colour("menu", "title");
  const Size capSize = fam.size("itemSteelL"), mid = fam.size("itemSteelC");
  // Only the left cap is painted; itemSteelR is its mirror, which keeps the two caps equal in
  // width as checkMenuGeometry requires.
  out.draw("itemSteelL", capSize.w, capSize.h, [&](cairo_t* cr) { steel(cr, capSize.w, capSize.h, st, true, false); });
  out.draw("itemSteelC", mid.w, mid.h, [&](cairo_t* cr) { steel(cr, mid.w, mid.h, st, false, false); });
  out.mirror("itemSteelR", "itemSteelL");
  const Size arrowSize = fam.size("itemArrow");
  for (int f = 0; f < kArrowFrames; ++f)
    out.draw("itemLOn" + std::to_string(f), arrowSize.w, arrowSize.h,
             [&](cairo_t* cr) { arrow(cr, arrowSize.w, arrowSize.h, title, f); });
  // The right arrows are mirrors of the left ones, so both sets have kArrowFrames frames, as the
  // menu geometry check requires.
  for (int f = 0; f < kArrowFrames; ++f) out.mirror("itemROn" + std::to_string(f), "itemLOn" + std::to_string(f));

  const Size led = fam.size("led"), accentMid = fam.size("accentMid"), accentEdge = fam.size("accentEdge");
  // ledOff0 is the lamp at level 0, the unlit colour with no glow.
  out.draw("ledOff0", led.w, led.h, [&](cairo_t* cr) { lamp(cr, led.w, led.h, on, off, 0); });
  // Pieces: 0 end lamp, 1 middle accent, 2 top accent, 3 bottom accent.
  auto pieces = [&](const std::string& set, double level, Rgb lit) {
    out.draw(set + "0", led.w, led.h, [&](cairo_t* cr) {
      if (level < 0) {
        // No lamp on this item: a blank steel cover.
        glossSphere(cr, led.w / 2.0, led.h / 2.0, led.w * 0.32, shade(st, -0.1));
      } else {
        lamp(cr, led.w, led.h, lit, off, level);
      }
    });
    const double a = std::max(level, 0.0);
    out.draw(set + "1", accentMid.w, accentMid.h, [&](cairo_t* cr) { accent(cr, accentMid.w, accentMid.h, acc, a); });
    // The top and bottom accents are both drawn at accentEdge size, which keeps them equally high
    // as the menu geometry check requires.
    out.draw(set + "2", accentEdge.w, accentEdge.h, [&](cairo_t* cr) { accent(cr, accentEdge.w, accentEdge.h, acc, a); });
    out.draw(set + "3", accentEdge.w, accentEdge.h, [&](cairo_t* cr) { accent(cr, accentEdge.w, accentEdge.h, acc, a); });
  };
  // ledNone uses level -1, so its frame 0 is a steel cover instead of a lamp.
  pieces("ledNone", -1, on);
  // The lit lamp breathes through its phases.
  const double phaseLevel[kLedPhases] = {1.0, 0.8, 0.6, 0.8};
  // The trailing dash keeps frame names such as "ledOn1-2" apart from the set number.
  for (int k = 0; k < kLedPhases; ++k) pieces("ledOn" + std::to_string(k) + "-", phaseLevel[k], on);

  // Screen frame decoration, numbered as the frame layout places it. A piece that the layout
  // sets partly beyond the screen's edge is drawn only on its part inside the screen.
  const auto& anchors = zelvar::frameLayout(fam.logicalWidth).anchors;
  auto piece = [&](int i, const std::function<void(cairo_t*, double, double)>& paint) {
    const Size full = fam.size("info" + std::to_string(i));
    const auto a = anchors[i];
    // For a piece placed from the left or top, a negative anchor coordinate is the number of
    // pixels cut off at that edge; for a piece placed from the right or bottom, a positive a +
    // size is the amount cut off at the far edge.
    const int left = zelvar::decorationFromRight(i) ? 0 : std::max(0, -a.x);
    const int right = zelvar::decorationFromRight(i) ? std::max(0, a.x + full.w) : 0;
    const int top = zelvar::decorationFromBottom(i) ? 0 : std::max(0, -a.y);
    const int bottom = zelvar::decorationFromBottom(i) ? std::max(0, a.y + full.h) : 0;
    // The frame keeps its full size, but the content is shifted past the cut-off part and painted
    // at the reduced size; for example a.x = -6 and width 40 gives left = 6, so the content is
    // painted 34 wide from x = 6.
    out.draw("info" + std::to_string(i), full.w, full.h, [&](cairo_t* cr) {
      cairo_translate(cr, left, top);
      paint(cr, full.w - left - right, full.h - top - bottom);
    });
  };
  // The bolt radius for piece 2 follows info1's height but is never less than 1.5 px.
  const double br = std::max(1.5, fam.size("info1").h * 0.3);
  piece(0, [&](cairo_t* cr, double w, double h) {
    plate(cr, w, h, plateColour, st, h * 0.3);
    // The lamp is a square of the piece's height at its left end, at 0.8 level in the accent
    // colour.
    lamp(cr, h, h, acc, off, 0.8);
    bolt(cr, w - h * 0.4, h / 2, h * 0.18, st);
  });
  piece(1, [&](cairo_t* cr, double w, double h) {
    // Piece 1 is a steel bar over the middle 70% of its height, with a vertical gradient.
    cairo_rectangle(cr, 0, h * 0.15, w, h * 0.7);
    fillVertical(cr, 0, h, {{0, shade(st, 0.5)}, {0.5, st}, {1, shade(st, -0.55)}});
  });
  piece(2, [&](cairo_t* cr, double w, double h) {
    plate(cr, w, h, plateColour, st, h * 0.35);
    // Two bolts sit h·0.3 in from each end of the plate.
    for (double x : {h * 0.3, w - h * 0.3}) bolt(cr, x, h / 2, br, st);
  });
  piece(3, [&](cairo_t* cr, double w, double h) {
    plate(cr, w, h, plateColour, st, 4);
    glossSphere(cr, w / 2.0, h / 2.0, std::min(w, h) * 0.3, acc);
  });
  piece(4, [&](cairo_t* cr, double w, double h) {
    plate(cr, w, h, plateColour, st, w * 0.3);
    // Three lamps each a quarter of the height, stacked at 0.125, 0.375 and 0.625 of h. The middle
    // one is fully lit and the outer two are at 0.25; save and restore undo each translation.
    for (int k = 0; k < 3; ++k) {
      cairo_save(cr);
      cairo_translate(cr, 0, h * (0.125 + 0.25 * k));
      lamp(cr, w, h * 0.25, on, off, k == 1 ? 1.0 : 0.25);
      cairo_restore(cr);
    }
  });
  piece(5, [&](cairo_t* cr, double w, double h) {
    plate(cr, w, h, plateColour, st, h * 0.4);
    cairo_set_line_width(cr, 1);
    for (double x = h * 0.6; x < w - h * 0.6; x += 4) {
      setColour(cr, shade(st, -0.2), 0.7);
      cairo_move_to(cr, x + 0.5, h * 0.3);
      cairo_line_to(cr, x + 0.5, h * 0.7);
      cairo_stroke(cr);
    }
  });
  const Size thumb = fam.size("infoScroll");
  out.draw("infoScroll", thumb.w, thumb.h, [&](cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, thumb.w, 0);
    addStop(p, 0, shade(acc, 0.5));
    addStop(p, 1, shade(acc, -0.3));
    cairo_set_source(cr, p);
    // A corner radius of half the width makes the scroll thumb a pill, shaded from left to right.
    roundedRect(cr, 0, 0, thumb.w, thumb.h, thumb.w / 2.0);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  });
  const Size v = fam.size("scrollMarkV"), hm = fam.size("scrollMarkH");
  // Vertical marks use the scrollMarkV size and horizontal marks use scrollMarkH; the direction
  // codes are 0 up, 1 down, 2 left, 3 right.
  out.draw("infoScrollLU", v.w, v.h, [&](cairo_t* cr) { triangle(cr, v.w, v.h, 0, title); });
  out.draw("infoScrollLD", v.w, v.h, [&](cairo_t* cr) { triangle(cr, v.w, v.h, 1, title); });
  out.draw("infoScrollLL", hm.w, hm.h, [&](cairo_t* cr) { triangle(cr, hm.w, hm.h, 2, title); });
  out.draw("infoScrollLR", hm.w, hm.h, [&](cairo_t* cr) { triangle(cr, hm.w, hm.h, 3, title); });
  const Size step = fam.size("progressStep");
  out.draw("progressStep", step.w, step.h, [&](cairo_t* cr) {
    // A dark full-surface paint gives the 1 px border and keeps the frame opaque, as its pack rule
    // requires.
    setColour(cr, shade(on, -0.6));
    cairo_paint(cr);
    cairo_rectangle(cr, 1, 1, step.w - 2, step.h - 2);
    fillVertical(cr, 0, step.h, {{0, shade(on, 0.5)}, {1, shade(on, -0.3)}});
  });
  const Size soft = fam.size("softKey");
  out.draw("softLeft", soft.w, soft.h, [&](cairo_t* cr) {
    // Only the top-right corner is rounded, with radius 0.9·h; the arc sweeps from the top edge
    // (-π/2) round to the right side (0). softRight is its mirror.
    const double r = soft.h * 0.9;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, soft.w - r, 0);
    cairo_arc(cr, soft.w - r, r, r, -M_PI / 2, 0);
    cairo_line_to(cr, soft.w, soft.h);
    cairo_line_to(cr, 0, soft.h);
    cairo_close_path(cr);
    fillVertical(cr, 0, soft.h, {{0, shade(plateColour, 0.35)}, {1, shade(plateColour, -0.3)}}, true);
    cairo_set_line_width(cr, 2);
    setColour(cr, st);
    cairo_stroke(cr);
  });
  out.mirror("softRight", "softLeft");
  const Size corner = fam.size("corner");
  out.draw("border-lt", corner.w, corner.h, [&](cairo_t* cr) {
    // The bevel width is 15% of the corner width, and never less than 2 px.
    bevelTile(cr, 0, 0, corner.w, corner.h, st, std::max(2.0, corner.w * 0.15));
    glossSphere(cr, corner.w / 2.0, corner.h / 2.0, corner.w * 0.2, shade(st, 0.2));
  });
  out.mirror("border-rt", "border-lt");
  const Size logo = fam.size("hlp0");
  out.draw("hlp0", logo.w, logo.h, [&](cairo_t* cr) { drawLogo(cr, 0, 0, logo.w, logo.h, art); });
}

}  // namespace datagen::art
