/*
 * Implements the cairo drawing helpers shared by the art generators: surface creation, a paint
 * wrapper, colour arithmetic, path builders, composite shapes built from them, bold text with one
 * face for the whole process, and PNG encoding into memory. The colour helpers produce Rgb
 * channels in 0..1, which setColour and addStop pass straight to cairo; shade and glossBand are
 * built on mix and fillVertical. The shape helpers only add paths or fill with the current source,
 * so callers draw inside paintOn. paintOn creates the context and flushes the surface afterwards,
 * and encodePng then reads the finished surface.
 */
#include "art/Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace datagen::art {

namespace {

// boldFace loads this file once. If the file cannot be opened, the first text call throws rather
// than falling back to another font.
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// One face for the whole run; cairo keeps a reference to the FreeType face it wraps.
cairo_font_face_t* boldFace() {
  // This is a function-local static set by a lambda, so the FreeType library and face are created
  // on first use. If the lambda throws, the static stays uninitialised and the next call tries
  // again. The library and face stay open for the rest of the run.
  static cairo_font_face_t* face = [] {
    FT_Library lib = nullptr;
    FT_Face ft = nullptr;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, kBoldFont, 0, &ft) != 0)
      throw std::runtime_error(std::string("cannot open the font ") + kBoldFont);
    // Load flags 0 keep FreeType's defaults. Every context that calls useBoldFont shares this one
    // face.
    return cairo_ft_font_face_create_for_ft_face(ft, 0);
  }();
  return face;
}

// Hinting and hinted metrics are off, so glyph extents scale smoothly with size instead of
// snapping to whole pixels. This keeps textWidth proportional to size when callers fit labels.
// cairo copies the options object, so destroying it right afterwards is allowed.
void useBoldFont(cairo_t* cr, double size) {
  cairo_set_font_face(cr, boldFace());
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

// This is the write callback for cairo_surface_write_to_png_stream. The closure is the std::string
// passed in by encodePng, and each chunk is appended in the order cairo delivers it.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// cairo returns an error surface rather than null when creation fails, so only this status check
// catches a bad size. A new image surface is all zeros, which means fully transparent.
Surface newSurface(int w, int h) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a " + std::to_string(w) + "x" + std::to_string(h) + " surface");
  return s;
}

// The flush runs after the context is destroyed, so the drawn pixels are complete before the
// surface data is read directly or encoded.
void paintOn(cairo_surface_t* s, const std::function<void(cairo_t*)>& draw) {
  cairo_t* cr = cairo_create(s);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
}

// Each 8-bit channel is scaled into 0..1. For example, 0xFF8000 gives (1, 0.502, 0).
Rgb rgb(std::uint32_t hex) {
  return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// For a grey of 0.5 in each channel, amount 0.5 gives 0.75 and amount -0.5 gives 0.25.
Rgb shade(Rgb c, double amount) {
  return amount >= 0 ? mix(c, {1, 1, 1}, amount) : mix(c, {0, 0, 0}, -amount);
}

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// The gradient axis runs along x = 0 from y0 to y1, so the colour depends only on y. preserve
// keeps the path for a later stroke, as the progress bar does. Destroying the pattern after the
// fill is allowed because the context holds its own reference while the pattern is the source.
void fillVertical(cairo_t* cr, double y0, double y1, std::initializer_list<Stop> stops, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  for (const Stop& s : stops) addStop(p, s.offset, s.colour, s.alpha);
  cairo_set_source(cr, p);
  if (preserve) cairo_fill_preserve(cr);
  else cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The radius is clamped to half the smaller side, so an oversized radius gives a capsule or a
// circle. The arcs run clockwise from the top-right corner. new_sub_path stops a line from being
// drawn from an earlier current point.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  double r = std::min({radius, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// The path has 2 * points vertices, each pi / points apart. Even i uses r1 and odd i uses r2. The
// -pi/2 term puts vertex 0 straight up when turn is 0. For example, points = 5 with r2 < r1 gives
// a five-pointed star.
void starPath(cairo_t* cr, double cx, double cy, int points, double r1, double r2, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double r = i % 2 == 0 ? r1 : r2;
    double a = turn + M_PI * i / points - M_PI / 2;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void bevelTile(cairo_t* cr, double x, double y, double w, double h, Rgb base, double bevel) {
  // Rim: light top-left, dark bottom-right, as four trapezoids around the face.
  const double b = bevel;
  auto quad = [&](double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                  double y3, Rgb c) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
  };
  // The whole cell is filled dark first, so no gap shows between the trapezoids. The four rim
  // quads then run from the outer edge in to the inset b. The face is the inner rectangle, w - 2b
  // wide and h - 2b high.
  setColour(cr, shade(base, -0.55));
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  quad(x, y, x + w, y, x + w - b, y + b, x + b, y + b, shade(base, 0.55));
  quad(x, y, x + b, y + b, x + b, y + h - b, x, y + h, shade(base, 0.3));
  quad(x + w, y, x + w, y + h, x + w - b, y + h - b, x + w - b, y + b, shade(base, -0.35));
  quad(x, y + h, x + w, y + h, x + w - b, y + h - b, x + b, y + h - b, shade(base, -0.5));
  cairo_rectangle(cr, x + b, y + b, w - 2 * b, h - 2 * b);
  fillVertical(cr, y + b, y + h - b, {{0, shade(base, 0.18)}, {0.5, base}, {1, shade(base, -0.22)}});
  // The gloss covers the upper 48% of the face, with a corner radius of 0.6 times the bevel.
  glossBand(cr, x + b, y + b, w - 2 * b, (h - 2 * b) * 0.48, b * 0.6, 0.35);
  // A one-pixel dark seam so that neighbouring cells read as separate blocks.
  cairo_set_line_width(cr, 1);
  setColour(cr, shade(base, -0.7), 0.8);
  // The half-pixel offsets centre the 1 px stroke on the outermost row and column of pixels, so
  // the seam stays inside the cell.
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
  cairo_stroke(cr);
}

void glossSphere(cairo_t* cr, double cx, double cy, double r, Rgb base, double alpha) {
  // The inner circle sits up and to the left of the centre, so the bright stop at 0 lands there.
  // The outer circle is the sphere's own outline.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
  addStop(p, 0, shade(base, 0.85), alpha);
  addStop(p, 0.45, base, alpha);
  addStop(p, 1, shade(base, -0.55), alpha);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void glossBand(cairo_t* cr, double x, double y, double w, double h, double radius, double alpha) {
  roundedRect(cr, x, y, w, h, radius);
  // The white runs from alpha at the top of the band to a tenth of alpha at its bottom.
  fillVertical(cr, y, y + h, {{0, {1, 1, 1}, alpha}, {1, {1, 1, 1}, alpha * 0.1}});
}

// save and restore keep the font face and size from leaking into the caller's context. x_advance
// is the pen advance, which can differ from the ink width.
double textWidth(cairo_t* cr, const std::string& text, double size) {
  cairo_save(cr);
  useBoldFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_restore(cr);
  return e.x_advance;
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                 double outline, Rgb rim) {
  cairo_save(cr);
  useBoldFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // This centres the ink box rather than the advance. x_bearing and y_bearing give the offset from
  // the origin to the ink's top-left corner, so subtracting them and half the extents puts the ink
  // centre at (cx, cy).
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, text.c_str());
  if (outline > 0) {
    setColour(cr, rim);
    // The stroke is centred on the glyph outline, so a width of 2 * outline reaches outline pixels
    // outside it. The fill that follows covers the inner half, leaving a visible rim outline
    // pixels wide.
    cairo_set_line_width(cr, outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  setColour(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

// On an encoding error this throws, and any partial bytes are discarded along with out.
std::string encodePng(cairo_surface_t* s) {
  std::string out;
  if (cairo_surface_write_to_png_stream(s, appendBytes, &out) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot encode a PNG");
  return out;
}

}  // namespace datagen::art
