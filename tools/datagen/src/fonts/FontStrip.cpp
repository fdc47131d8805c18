#include "fonts/FontStrip.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "fonts/FontInk.h"
#include "texts/TextCodec.h"

namespace datagen {

namespace {

constexpr const char* kTypeface = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr double kOutline = 1.0;  // pixels of dark rim around every glyph

// The typeface as a cairo font face. cairo may keep the face in its caches after the last
// reference here goes, so the FreeType face is released by cairo itself; the library stays.
class Typeface {
 public:
  Typeface() {
    static FT_Library library = [] {
      FT_Library l = nullptr;
      if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType cannot start");
      return l;
    }();
    FT_Face face = nullptr;
    if (FT_New_Face(library, kTypeface, 0, &face) != 0)
      throw std::runtime_error(std::string("cannot load ") + kTypeface);
    cairoFace_ = cairo_ft_font_face_create_for_ft_face(face, 0);
    static cairo_user_data_key_t key;
    cairo_font_face_set_user_data(cairoFace_, &key, face,
                                  [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
  }
  ~Typeface() { cairo_font_face_destroy(cairoFace_); }
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;
  // Hinting snaps heights to whole pixels, which a squeezed outline must not undo.
  void use(cairo_t* cr, double size, bool hinted = true) const {
    cairo_set_font_face(cr, cairoFace_);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, hinted ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
  }

 private:
  cairo_font_face_t* cairoFace_ = nullptr;
};

cairo_text_extents_t extentsOf(cairo_t* cr, char32_t c) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, encodeUtf8({&c, 1}).c_str(), &e);
  return e;
}

struct Fit {
  double size;
  double baseline;
};

// The dots of a capital with a diaeresis, above the room that capitals take. Dots are at least
// two pixels wide so that their fill shows inside the rim; below a line height of 20 they are one
// row high and give up the rim above them, which leaves the letters room to stay legible. The
// letter's own top rim parts the dots from it.
struct Marks {
  double top;  // first row of the dots' fill
  int rows;
  int width;
  double room() const { return top + rows; }  // rows above the capitals' top rim
};

Marks marksFor(int height) {
  const bool small = height < 20;
  const int rows = small ? 1 : std::max(2, static_cast<int>(std::lround(height / 10.0)));
  return {small ? 0 : kOutline, rows, std::max(2, rows)};
}

// Letters, digits and the punctuation that hangs below the line set the size, with the marks'
// room above the capitals, so that a marked capital is as tall as its letter; glyphs with taller
// strokes are squeezed vertically so that text keeps its largest size.
constexpr std::u32string_view kSizingSet = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,;()[]";
constexpr std::u32string_view kCapitalSet = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The outline's top and bottom relative to the baseline, as drawn (hinted); the text extents
// round outwards and would leave rows unused.
std::pair<double, double> outlineRows(cairo_t* cr, char32_t c) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_text_path(cr, encodeUtf8({&c, 1}).c_str());
  double x1, y1, x2, y2;
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  cairo_new_path(cr);
  return {y1, y2};
}

Fit fitHeight(cairo_t* cr, const Typeface& face, int height) {
  const Marks marks = marksFor(height);
  for (double size = height; size > 2; size -= 0.25) {
    face.use(cr, size);
    double top = 0, bottom = 0;
    for (char32_t c : kSizingSet) {
      const auto [above, below] = outlineRows(cr, c);
      if (kCapitalSet.find(c) != std::u32string_view::npos) top = std::min(top, above);
      bottom = std::max(bottom, below);
    }
    const double baseline = std::ceil(marks.room() + kOutline - top);
    // Ink less than half a pixel deep is not seen.
    if (baseline + bottom + kOutline <= height + 0.5) return {size, baseline};
  }
  throw std::runtime_error("no font size fits a line height of " + std::to_string(height));
}

// The vertical scale that keeps a glyph's ink, rim included, inside the line (1 when it fits).
double glyphScale(const cairo_text_extents_t& e, const Fit& fit, int height) {
  double scale = 1;
  if (e.y_bearing < 0) scale = std::min(scale, (fit.baseline - kOutline) / -e.y_bearing);
  const double below = e.y_bearing + e.height;
  if (below > 0) scale = std::min(scale, (height - kOutline - fit.baseline) / below);
  return scale;
}

// Capitals with a diaeresis are drawn as their letter with two square dots above it: the
// typeface's own dots merge with the rim at small line heights. 0 for the others.
char32_t diaeresisBase(char32_t c) {
  return c == U'\u00C4' || c == U'\u00D6' || c == U'\u00DC' ? unmarkedCapital(c) : 0;
}

// How far the outline of c rises above the baseline; the text extents are hinted and may differ.
double outlineHeight(const Typeface& face, const Fit& fit, char32_t c) {
  auto probe = art::newSurface(1, 1);
  cairo_t* cr = cairo_create(probe.get());
  face.use(cr, fit.size, false);
  cairo_move_to(cr, 0, 0);
  cairo_text_path(cr, encodeUtf8({&c, 1}).c_str());
  double x1, y1, x2, y2;
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  cairo_destroy(cr);
  return -y1;
}

// Adds the path of a diaeresis capital whose origin is at x: the letter as tall as without its
// marks (squeezed only where the typeface's outline is taller than the room), the dots above it.
void diaeresisPath(cairo_t* cr, const Typeface& face, const Fit& fit, int height, char32_t base, double x) {
  const Marks marks = marksFor(height);
  face.use(cr, fit.size);
  const auto e = extentsOf(cr, base);
  const double room = fit.baseline - marks.room() - kOutline;
  face.use(cr, fit.size, false);
  cairo_matrix_t squeeze;
  cairo_matrix_init_scale(&squeeze, fit.size, fit.size * std::min(1.0, room / outlineHeight(face, fit, base)));
  cairo_set_font_matrix(cr, &squeeze);
  cairo_move_to(cr, x, fit.baseline);
  cairo_text_path(cr, encodeUtf8({&base, 1}).c_str());
  for (double at : {0.25, 0.75}) {
    const double left = std::round(x + e.x_bearing + e.width * at - marks.width / 2.0);
    cairo_rectangle(cr, left, marks.top, marks.width, marks.rows);
  }
}

// Adds the path of the drawn character c with its origin at x on the baseline.
void glyphPath(cairo_t* cr, const Typeface& face, const Fit& fit, int height, char32_t c, double x) {
  if (const char32_t base = diaeresisBase(c)) {
    diaeresisPath(cr, face, fit, height, base, x);
    return;
  }
  face.use(cr, fit.size);
  const double scale = glyphScale(extentsOf(cr, c), fit, height);
  cairo_matrix_t squeeze;
  cairo_matrix_init_scale(&squeeze, fit.size, fit.size * scale);
  cairo_set_font_matrix(cr, &squeeze);
  cairo_move_to(cr, x, fit.baseline);
  cairo_text_path(cr, encodeUtf8({&c, 1}).c_str());
}

// Rim and gradient fill of the paths added so far.
void inkPaths(cairo_t* cr, const FontStyle& style, int height) {
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, height);
  art::addStop(fill, 0.2, style.fillTop);
  art::addStop(fill, 0.9, style.fillBottom);
  art::setColour(cr, style.outline);
  cairo_set_line_width(cr, 2 * kOutline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
}

// A glyph's place in the strip: `width` columns from its left, its origin `origin` columns in.
struct Cell {
  int width;
  int origin;
};

// The typeface's advance, rim included on both sides, widened where the ink reaches beyond it:
// with the strip's spacing of minus two rims the pen then moves by the typeface's advance.
Cell cellOf(const Typeface& face, const Fit& fit, int height, const FontStyle& style, char32_t c) {
  const int margin = 2 * height;
  auto scratch = art::newSurface(4 * height + margin, height);
  double advance = 0;
  art::paintOn(scratch.get(), [&](cairo_t* cr) {
    face.use(cr, fit.size);
    const char32_t base = diaeresisBase(c);
    advance = extentsOf(cr, base ? base : c).x_advance;
    glyphPath(cr, face, fit, height, c, margin);
    inkPaths(cr, style, height);
  });
  const int rim = static_cast<int>(kOutline);
  int left = -rim;
  int right = static_cast<int>(std::lround(advance)) + rim;
  if (const auto ink = inkColumns(scratch.get(), 0, cairo_image_surface_get_width(scratch.get()), 1)) {
    left = std::min(left, ink->first - margin);
    right = std::max(right, ink->last + 1 - margin);
  }
  return {right - left + style.tracking, -left};
}

// The space: the typeface's, widened until a word gap is at least twice the widest letter gap.
int spaceAdvance(const Typeface& face, const Fit& fit, const FontMetrics& metrics, cairo_surface_t* strip,
                 std::u32string_view characters) {
  auto probe = art::newSurface(1, 1);
  cairo_t* cr = cairo_create(probe.get());
  face.use(cr, fit.size);
  const int typefaceSpace = static_cast<int>(std::lround(extentsOf(cr, U' ').x_advance));
  cairo_destroy(cr);
  const auto gaps = glyphGaps(metrics, strip);
  FontMetrics trial = metrics;
  trial.glyphs[0].width = -trial.spacing;  // no advance: the word gap is then the letters' own
  const auto spacing = spacingOf(trial, gaps, characters);
  const int needed = spacing ? 2 * std::max(spacing->widestLetterGap, 1) - spacing->narrowestWordGap : 0;
  return std::max(typefaceSpace, needed);
}

}  // namespace

FontStrip renderFontStrip(const std::u32string& characters, int height, const FontStyle& style) {
  const Typeface face;
  std::u32string drawn;
  for (char32_t c : characters) drawn.push_back(drawnCharacter(c));

  auto probe = art::newSurface(1, 1);
  cairo_t* cr = cairo_create(probe.get());
  const Fit fit = fitHeight(cr, face, height);
  cairo_destroy(cr);

  FontMetrics metrics{-2 * static_cast<int>(kOutline), {{U' ', 0}}};
  std::vector<int> origins{0};
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Cell cell = cellOf(face, fit, height, style, drawn[i]);
    metrics.glyphs.push_back({characters[i], cell.width});
    origins.push_back(cell.origin);
  }
  auto paint = [&] {
    int total = 0;
    for (const auto& g : metrics.glyphs) total += g.width;
    auto image = art::newSurface(std::max(total, 1), height);
    art::paintOn(image.get(), [&](cairo_t* c) {
      int x = metrics.glyphs[0].width;
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        glyphPath(c, face, fit, height, drawn[i], x + origins[i + 1]);
        x += metrics.glyphs[i + 1].width;
      }
      inkPaths(c, style, height);
    });
    return image;
  };
  const auto unspaced = paint();
  metrics.glyphs[0].width = spaceAdvance(face, fit, metrics, unspaced.get(), drawn) - metrics.spacing;
  return {metrics, paint()};
}

void drawWithStrip(cairo_t* cr, const FontStrip& font, std::u32string_view text, double x, double y) {
  const int height = cairo_image_surface_get_height(font.image.get());
  for (char32_t c : text) {
    const char32_t drawn = drawnCharacter(c);
    int left = 0;
    for (const auto& glyph : font.metrics.glyphs) {
      if (glyph.character == drawn && drawn != U' ') {
        cairo_save(cr);
        cairo_rectangle(cr, x, y, glyph.width, height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, font.image.get(), x - left, y);
        cairo_paint(cr);
        cairo_restore(cr);
        break;
      }
      left += glyph.width;
    }
    x += measureText(font.metrics, {&c, 1});
  }
}

}  // namespace datagen
