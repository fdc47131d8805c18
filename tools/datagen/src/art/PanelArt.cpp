// The in-game HUD panel with its lamps, digits and level box, and the loading progress bar.
#include <cmath>

#include "art/Artwork.h"

namespace datagen::art {

namespace {

// This draws a dark inset well: a near-black rounded fill with a faint white 1 px line just below
// its bottom edge, between the corner arcs. Callers size the well one pad larger than the element
// it frames.
void recess(cairo_t* cr, double x, double y, double w, double h, double r) {
  setColour(cr, rgb(0x05080e));
  roundedRect(cr, x, y, w, h, r);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  setColour(cr, {1, 1, 1}, 0.25);
  cairo_move_to(cr, x + r, y + h + 0.5);
  cairo_line_to(cr, x + w - r, y + h + 0.5);
  cairo_stroke(cr);
}

// The gradient is white at the centre, the lamp colour at 45% of the radius m = size / 2, and
// transparent at the radius. Because the last stop has alpha 0, the corners of the square frame
// stay transparent.
void glowDisc(cairo_t* cr, double size, Rgb c) {
  const double m = size / 2;
  cairo_pattern_t* p = cairo_pattern_create_radial(m, m, 0, m, m, m);
  addStop(p, 0, {1, 1, 1});
  addStop(p, 0.45, c);
  addStop(p, 1, c, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

void drawPanelPack(const ArtContext& art, FrameList& out) {
  const Family& fam = art.family;
  const auto hud = fam.hud();
  const Size panel = fam.size("panel"), digit = fam.size("digit"), speed = fam.size("speedLed"),
             lamp = fam.size("lamp");
  const Rgb st = art.colour("menu", "steel"), frame = art.colour("play", "frame");
  out.draw("panel", panel.w, panel.h, [&](cairo_t* cr) {
    // The bevel width scales with the panel height but is never less than 2 px.
    bevelTile(cr, 0, 0, panel.w, panel.h, frame, std::max(2.0, panel.h * 0.07));
    const double pad = std::max(1.0, panel.h * 0.06);
    // The wells are placed from the same hud positions that place the speed LED, lamps and score.
    // This keeps the wells under the frames drawn over them.
    recess(cr, hud.speedLed.x - pad, hud.speedLed.y - pad, speed.w + 2 * pad, speed.h + 2 * pad, pad);
    for (const auto& at : {hud.autoLed, hud.timeLed})
      recess(cr, at.x - 1, at.y - 1, lamp.w + 2, lamp.h + 2, lamp.w / 2.0 + 1);
    const int digits = 7;
    // hud.score is the position of the rightmost digit. The well therefore starts six digit widths
    // to its left and spans seven digits plus padding on each side.
    recess(cr, hud.score.x - (digits - 1) * digit.w - pad, hud.score.y - pad, digits * digit.w + 2 * pad,
           digit.h + 2 * pad, pad);
    // The pause button inside its tap zone.
    const double x0 = panel.w - hud.pauseRect[0], x1 = panel.w - hud.pauseRect[2];
    // The button's bottom is held at least 2 px above the panel's lower edge.
    const double y0 = hud.pauseRect[1], y1 = std::min<double>(hud.pauseRect[3], panel.h - 2);
    // x0 and x1 are measured back from the right edge of the panel. For example, panel.w = 240
    // with pauseRect[0] = 30 and pauseRect[2] = 6 gives x0 = 210, x1 = 234 and bw = 24.
    const double bw = x1 - x0, bh = y1 - y0;
    roundedRect(cr, x0, y0, bw, bh, bw * 0.3);
    fillVertical(cr, y0, y1, {{0, shade(st, 0.4)}, {1, shade(st, -0.4)}});
    setColour(cr, rgb(0x101828));
    // These are two bars at 25% and 58% of the button width, each 17% wide and half the button's
    // height.
    for (double fx : {0.25, 0.58}) {
      cairo_rectangle(cr, x0 + bw * fx, y0 + bh * 0.25, bw * 0.17, bh * 0.5);
      cairo_fill(cr);
    }
  });
  out.draw("speedLed", speed.w, speed.h, [&](cairo_t* cr) {
    const Rgb stages[4] = {rgb(0x40e060), rgb(0xc0e040), rgb(0xffa020), rgb(0xff3030)};
    // The LED is split into four equal quarters, running from green to red. Each quarter is inset
    // by half a pixel and drawn 1 px smaller, which leaves a 1 px gap between neighbours.
    const double q = speed.w / 4.0;
    for (int i = 0; i < 4; ++i) {
      cairo_rectangle(cr, i * q + 0.5, 0.5, q - 1, speed.h - 1);
      fillVertical(cr, 0, speed.h, {{0, shade(stages[i], 0.5)}, {1, shade(stages[i], -0.3)}});
    }
  });
  out.draw("autoLed", lamp.w, lamp.h, [&](cairo_t* cr) { glowDisc(cr, lamp.w, rgb(0x40d0ff)); });
  out.draw("timeLed", lamp.w, lamp.h, [&](cairo_t* cr) { glowDisc(cr, lamp.w, rgb(0xffd040)); });
  // This draws the digit frames c0 to c9. The font size is slightly above the cell height so the
  // ink fills the cell, and the outline is at least 0.8 px.
  for (int d = 0; d <= 9; ++d)
    out.draw(frameName("c", d), digit.w, digit.h, [&](cairo_t* cr) {
      centredText(cr, std::to_string(d), digit.w / 2.0, digit.h / 2.0, digit.h * 1.05, rgb(0xffe070),
                  std::max(0.8, digit.h / 12.0), rgb(0x201000));
    });
  // The level box is 14 px wider than the menu's level info width. Its corner radius, edge, is 30%
  // of the unit and at least 6 px.
  const int boxW = fam.menu().levelInfoWidth + 14;
  const int edge = std::max(6, int(std::lround(fam.unit * 0.3)));
  const Rgb plate = art.colour("menu", "plate");
  // One routine draws all three slices of the level box. Each slice is clipped to boxW x h. When
  // top is false the outline starts above the clip, and when bottom is false it ends below it, so
  // only the requested ends show rounded corners. The middle slice therefore shows two straight
  // sides, and levInfo0, levInfo1 and levInfo2 stack into one box.
  auto box = [&](cairo_t* cr, double h, bool top, bool bottom) {
    const double r = edge;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, boxW, h);
    cairo_clip(cr);
    const double y = top ? 1 : -r * 2, yEnd = bottom ? h - 1 : h + r * 2;
    setColour(cr, plate, 0.92);
    roundedRect(cr, 1, y, boxW - 2, yEnd - y, r);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, st);
    cairo_stroke(cr);
    cairo_restore(cr);
  };
  const Size levelTop{boxW, std::max(6, fam.fontHeight / 2)};
  out.draw("levInfo0", boxW, levelTop.h, [&](cairo_t* cr) { box(cr, levelTop.h, true, false); });
  out.draw("levInfo1", boxW, fam.fontHeight + 4, [&](cairo_t* cr) { box(cr, fam.fontHeight + 4, false, false); });
  // The bottom slice reaches half an edge below the level digits. It is also at least two edges
  // tall, so it can hold its corners.
  const int bottomH = std::max(hud.levelDigits[0].y + digit.h + edge / 2, edge * 2);
  out.draw("levInfo2", boxW, bottomH, [&](cairo_t* cr) {
    box(cr, bottomH, false, true);
    const auto& a = hud.levelDigits[0];
    const auto& b = hud.levelDigits[1];
    // The well spans both level digits, from a.x to b.x plus one digit width, with a 2 px margin
    // on each side.
    recess(cr, a.x - 2, a.y - 1, b.x + digit.w - a.x + 4, digit.h + 2, 2);
  });
}

void drawProgressPack(const ArtContext& art, FrameList& out) {
  const auto p = art.family.progress();
  // Segments share their bottom line: lit ones rise higher, like a level meter.
  const int segW = p.stepX * 3 / 4;
  const int onH = p.stepX - 2;
  const int bottom = p.segY[2] + onH;
  const int offH = bottom - p.segY[1];
  const int barW = 2 * p.firstX + (zelvar::kProgressSegments - 1) * p.stepX + segW;
  const int barH = bottom + p.segY[2];
  const Rgb st = art.colour("menu", "steel"), on = art.colour("menu", "ledOn"), plate = art.colour("menu", "plate");
  out.draw("progressBar", barW, barH, [&](cairo_t* cr) {
    roundedRect(cr, 1, 1, barW - 2, barH - 2, barH / 2.0);
    fillVertical(cr, 0, barH, {{0, shade(plate, 0.3)}, {1, shade(plate, -0.4)}}, true);
    cairo_set_line_width(cr, 2);
    setColour(cr, st);
    cairo_stroke(cr);
  });
  out.draw("progressBarOff", segW, offH, [&](cairo_t* cr) {
    setColour(cr, shade(on, -0.7));
    roundedRect(cr, 0, 0, segW, offH, 2);
    cairo_fill(cr);
  });
  out.draw("progressBarOn", segW, onH, [&](cairo_t* cr) {
    roundedRect(cr, 0, 0, segW, onH, 2);
    fillVertical(cr, 0, onH, {{0, shade(on, 0.6)}, {1, shade(on, -0.3)}});
  });
}

}  // namespace datagen::art
