// Capsule bodies per class and the fifteen bonus icons, drawn on a 12-unit grid.
#include <cmath>
#include <map>

#include "art/Artwork.h"
#include "art/PackInventory.h"

namespace datagen::art {

namespace {

// Four frames per capsule class, for four positions of the rolling shine.
constexpr int kCapsuleFrames = 4;

void capsule(cairo_t* cr, double w, double h, Rgb base, int frame) {
  // A corner radius of h / 2 makes round pill ends. The 0.5 inset puts the 1 px outline on pixel
  // centres.
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
  fillVertical(cr, 0, h, {{0, shade(base, 0.6)}, {0.35, base}, {1, shade(base, -0.55)}});
  // A darker window behind the icon.
  const double ww = h * 1.1;
  setColour(cr, shade(base, -0.6), 0.85);
  roundedRect(cr, (w - ww) / 2, h * 0.1, ww, h * 0.8, h * 0.25);
  cairo_fill(cr);
  // The shine rolls along the capsule.
  cairo_save(cr);
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
  cairo_clip(cr);
  // The shine centre moves from 0.15 w at frame 0 to 0.85 w at frame 3. For w = 30 that is 4.5,
  // 11.5, 18.5 and 25.5.
  const double x = w * (0.15 + 0.7 * frame / double(kCapsuleFrames - 1));
  // The band is 1.2 h wide and clear at both ends. It is painted only over the top 45% and clipped
  // to the pill, so it never spills past the rounded ends.
  cairo_pattern_t* shine = cairo_pattern_create_linear(x - h * 0.6, 0, x + h * 0.6, 0);
  addStop(shine, 0, {1, 1, 1}, 0);
  addStop(shine, 0.5, {1, 1, 1}, 0.45);
  addStop(shine, 1, {1, 1, 1}, 0);
  cairo_set_source(cr, shine);
  cairo_rectangle(cr, 0, 0, w, h * 0.45);
  cairo_fill(cr);
  cairo_pattern_destroy(shine);
  cairo_restore(cr);
  // The outline is stroked last so that the window and the shine never cover it.
  cairo_set_line_width(cr, 1);
  setColour(cr, shade(base, -0.75));
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
  cairo_stroke(cr);
}

// Draws on a 12 x 12 grid: filled shapes and strokes both get a dark rim first.
class IconPen {
 public:
  // Widths are given in the 12-unit grid, because the caller has already scaled the context.
  IconPen(cairo_t* cr, Rgb fill, Rgb rim) : cr_(cr), fill_(fill), rim_(rim) {}
  void shape(const std::function<void()>& path) {
    // The 2-unit rim is stroked over the path first. The fill then covers its inner half, leaving
    // one unit of rim outside the shape.
    path();
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr_, 2.0);
    setColour(cr_, rim_);
    cairo_stroke_preserve(cr_);
    setColour(cr_, fill_);
    cairo_fill(cr_);
  }
  void line(double width, const std::function<void()>& path) {
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    path();
    // The rim stroke is 2 units wider than the line. The line drawn over it leaves one unit of rim
    // on each side.
    cairo_set_line_width(cr_, width + 2.0);
    setColour(cr_, rim_);
    cairo_stroke_preserve(cr_);
    cairo_set_line_width(cr_, width);
    setColour(cr_, fill_);
    cairo_stroke(cr_);
  }
  cairo_t* cr() const { return cr_; }

 private:
  cairo_t* cr_;
  Rgb fill_, rim_;
};

// Two chevrons, at y 4.5 and 8.5. Up chevrons have their ends at y and the tip 3 units higher.
// Down chevrons have their ends at y - 1.5 and the tip at y + 1.5, so both sets fill about the
// same band.
void chevrons(IconPen& p, bool up) {
  p.line(2.0, [&] {
    for (double y : {4.5, 8.5}) {
      const double tip = up ? y - 3 : y + 3;
      cairo_move_to(p.cr(), 1.8, up ? y : y - 1.5);
      cairo_line_to(p.cr(), 6, up ? tip : tip - 1.5);
      cairo_line_to(p.cr(), 10.2, up ? y : y - 1.5);
    }
  });
}

void arrowsApart(IconPen& p, bool outward) {
  p.shape([&] {
    cairo_t* cr = p.cr();
    for (int side = 0; side < 2; ++side) {
      const double d = side ? 1 : -1;
      // d is -1 for the left triangle and +1 for the right. Outward puts the tips at 0.5 and 11.5
      // with the bases at 4 and 8. Inward puts the bases at 1 and 11 with the tips at 4.8 and 7.2,
      // pointing at the centre bar.
      const double tip = outward ? 6 + d * 5.5 : 6 + d * 1.2, base = outward ? 6 + d * 2 : 6 + d * 5;
      cairo_move_to(cr, tip, 6);
      cairo_line_to(cr, base, 2.5);
      cairo_line_to(cr, base, 9.5);
      cairo_close_path(cr);
    }
  });
  p.line(1.2, [&] {
    cairo_move_to(p.cr(), 6, 1.5);
    cairo_line_to(p.cr(), 6, 10.5);
  });
}

const std::map<std::string, std::function<void(IconPen&)>>& iconPainters() {
  // Built once on first use. The fifteen keys must match the names in kBonusIcons, because
  // drawCapsules looks them up with at(), which throws std::out_of_range for a name without a
  // painter.
  static const std::map<std::string, std::function<void(IconPen&)>> painters = {
      {"ghost_b", [](IconPen& p) {
         p.shape([&] {
           cairo_t* cr = p.cr();
           cairo_arc(cr, 6, 5, 4, M_PI, 0);
           cairo_line_to(cr, 10, 11);
           // The hem zigzags back from x = 10 in steps of 1.6: 8.4, 6.8, 5.2, 3.6 and 2.0,
           // alternating between y 9.6 and 11.
           for (int i = 1; i <= 5; ++i) cairo_line_to(cr, 10 - i * 1.6, i % 2 ? 9.6 : 11);
           cairo_line_to(cr, 2, 11);
           cairo_close_path(cr);
         });
         // The eyes are plain dots drawn after the body, so they have no rim.
         setColour(p.cr(), rgb(0x202040));
         for (double x : {4.5, 7.5}) {
           cairo_arc(p.cr(), x, 5.5, 0.9, 0, 2 * M_PI);
           cairo_fill(p.cr());
         }
       }},
      {"fire_g", [](IconPen& p) {
         p.shape([&] {
           cairo_t* cr = p.cr();
           cairo_move_to(cr, 6, 0.8);
           cairo_curve_to(cr, 7, 4, 10.5, 5, 10, 8);
           cairo_curve_to(cr, 9.5, 11, 2.5, 11, 2, 8);
           cairo_curve_to(cr, 1.8, 6, 3.5, 5, 4, 3.5);
           cairo_curve_to(cr, 4.5, 5, 5, 5.5, 5.5, 5);
           cairo_curve_to(cr, 6, 4, 5.5, 2.5, 6, 0.8);
           cairo_close_path(cr);
         });
         setColour(p.cr(), rgb(0xfff2a0));
         cairo_arc(p.cr(), 6, 8.3, 1.6, 0, 2 * M_PI);
         cairo_fill(p.cr());
       }},
      {"ice_g", [](IconPen& p) {
         p.line(1.3, [&] {
           for (int i = 0; i < 3; ++i) {
             const double a = i * M_PI / 3;
             // Three strokes of radius 5 through the centre, 60 degrees apart, make six spokes.
             cairo_move_to(p.cr(), 6 + 5 * std::cos(a), 6 + 5 * std::sin(a));
             cairo_line_to(p.cr(), 6 - 5 * std::cos(a), 6 - 5 * std::sin(a));
           }
         });
       }},
      {"glue_n", [](IconPen& p) {
         p.shape([&] {
           cairo_t* cr = p.cr();
           cairo_move_to(cr, 6, 1);
           cairo_curve_to(cr, 7, 4, 10, 6, 10, 8);
           // With y pointing down, the arc from 0 to pi runs under the centre and forms the
           // rounded bottom of the drop.
           cairo_arc(cr, 6, 8, 4, 0, M_PI);
           cairo_curve_to(cr, 2, 6, 5, 4, 6, 1);
           cairo_close_path(cr);
         });
       }},
      {"speed-down_n", [](IconPen& p) { chevrons(p, false); }},
      {"speed-up_n", [](IconPen& p) { chevrons(p, true); }},
      {"shrink_b", [](IconPen& p) { arrowsApart(p, false); }},
      {"enlarge_g", [](IconPen& p) { arrowsApart(p, true); }},
      {"3balls_g", [](IconPen& p) {
         p.shape([&] {
           for (auto [x, y] : {std::pair{6.0, 3.5}, std::pair{3.2, 8.5}, std::pair{8.8, 8.5}}) {
             // A new sub-path for each ball stops the arcs being joined by lines, so the rim and
             // fill treat the three balls as separate discs.
             cairo_new_sub_path(p.cr());
             cairo_arc(p.cr(), x, y, 2.3, 0, 2 * M_PI);
           }
         });
       }},
      {"net_g", [](IconPen& p) {
         p.line(1.0, [&] {
           // Four lines each way at 2, 4.7, 7.3 and 10 form a three by three grid.
           for (double v : {2.0, 4.7, 7.3, 10.0}) {
             cairo_move_to(p.cr(), v, 2);
             cairo_line_to(p.cr(), v, 10);
             cairo_move_to(p.cr(), 2, v);
             cairo_line_to(p.cr(), 10, v);
           }
         });
       }},
      {"auto_n", [](IconPen& p) {
         p.line(1.6, [&] {
           cairo_move_to(p.cr(), 2.5, 10.5);
           cairo_line_to(p.cr(), 6, 1.5);
           cairo_line_to(p.cr(), 9.5, 10.5);
           cairo_move_to(p.cr(), 4, 7);
           cairo_line_to(p.cr(), 8, 7);
         });
       }},
      {"clock_n", [](IconPen& p) {
         p.shape([&] { cairo_arc(p.cr(), 6, 6, 4.8, 0, 2 * M_PI); });
         // The hands are drawn after the rimmed face in a dark colour with no rim of their own.
         cairo_set_line_cap(p.cr(), CAIRO_LINE_CAP_ROUND);
         cairo_set_line_width(p.cr(), 1.2);
         setColour(p.cr(), rgb(0x202030));
         cairo_move_to(p.cr(), 6, 2.8);
         cairo_line_to(p.cr(), 6, 6);
         cairo_line_to(p.cr(), 8.4, 7.2);
         cairo_stroke(p.cr());
       }},
      {"radio_n", [](IconPen& p) {
         p.line(1.2, [&] {
           cairo_move_to(p.cr(), 6, 5);
           cairo_line_to(p.cr(), 6, 11);
           cairo_move_to(p.cr(), 4, 11);
           cairo_line_to(p.cr(), 8, 11);
         });
         p.line(1.0, [&] {
           for (double r : {2.2, 4.2}) {
             cairo_new_sub_path(p.cr());
             // With y pointing down, angles from 1.15 pi to 1.85 pi are centred on straight up, so
             // both arcs fan out above the knob.
             cairo_arc(p.cr(), 6, 5, r, M_PI * 1.15, M_PI * 1.85);
           }
         });
         p.shape([&] { cairo_arc(p.cr(), 6, 5, 1.2, 0, 2 * M_PI); });
       }},
      {"mine_g", [](IconPen& p) {
         // The star is drawn with a rim, and the red centre dot after it without one.
         p.shape([&] { starPath(p.cr(), 6, 6, 8, 5.5, 3.2, 0); });
         setColour(p.cr(), rgb(0xff3030));
         cairo_arc(p.cr(), 6, 6, 1.5, 0, 2 * M_PI);
         cairo_fill(p.cr());
       }},
      {"gun_g", [](IconPen& p) {
         p.shape([&] {
           // Two bullet shapes centred at x 3.5 and 8.5, each with a pointed top, 3.4 units wide.
           for (double x : {3.5, 8.5}) {
             cairo_move_to(p.cr(), x, 1);
             cairo_line_to(p.cr(), x + 1.7, 4);
             cairo_line_to(p.cr(), x + 1.7, 11);
             cairo_line_to(p.cr(), x - 1.7, 11);
             cairo_line_to(p.cr(), x - 1.7, 4);
             cairo_close_path(p.cr());
           }
         });
       }},
  };
  return painters;
}

// Four icons have fixed or play-section colours. Every other icon uses the capsules section's icon
// colour.
Rgb iconFill(const ArtContext& art, const std::string& icon) {
  if (icon == "fire_g") return rgb(0xffb040);
  if (icon == "ice_g") return rgb(0xb8f0ff);
  if (icon == "ghost_b") return rgb(0xe0d8ff);
  if (icon == "glue_n") return art.colour("play", "glue");
  return art.colour("capsules", "icon");
}

}  // namespace

void drawCapsules(const ArtContext& art, FrameList& out) {
  const Size body = art.family.size("capsule");
  // Three classes of four frames each, named for example "bonus_b0" to "bonus_g3".
  for (const char* cls : {"bonus_b", "bonus_n", "bonus_g"}) {
    const Rgb base = art.colour("capsules", cls);
    for (int f = 0; f < kCapsuleFrames; ++f)
      out.draw(cls + std::to_string(f), body.w, body.h, [&](cairo_t* cr) { capsule(cr, body.w, body.h, base, f); });
  }
  const Size icon = art.family.size("icon");
  const Rgb rim = art.colour("capsules", "iconRim");
  for (const auto& name : kBonusIcons)
    out.draw(name, icon.w, icon.h, [&](cairo_t* cr) {
      // One pixel of margin keeps the rim inside the frame.
      const double s = (std::min(icon.w, icon.h) - 2) / 12.0;
      cairo_translate(cr, (icon.w - 12 * s) / 2, (icon.h - 12 * s) / 2);
      cairo_scale(cr, s, s);
      IconPen pen(cr, iconFill(art, name), rim);
      iconPainters().at(name)(pen);
    });
}

}  // namespace datagen::art
