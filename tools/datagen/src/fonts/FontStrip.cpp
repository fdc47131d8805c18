#include "fonts/FontStrip.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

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
  void use(cairo_t* cr, double size) const {
    cairo_set_font_face(cr, cairoFace_);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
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

// Letters, digits and the punctuation that hangs below the line set the size; glyphs with taller
// marks (umlauts) or lower strokes are squeezed vertically so that text keeps its largest size.
constexpr std::u32string_view kSizingSet = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,;()[]";

Fit fitHeight(cairo_t* cr, const Typeface& face, int height) {
  for (double size = height; size > 2; size -= 0.25) {
    face.use(cr, size);
    double top = 0, bottom = 0;
    for (char32_t c : kSizingSet) {
      const auto e = extentsOf(cr, c);
      top = std::min(top, e.y_bearing);
      bottom = std::max(bottom, e.y_bearing + e.height);
    }
    const double baseline = std::ceil(kOutline - top);
    if (baseline + bottom + kOutline <= height) return {size, baseline};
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

// Capitals with a diaeresis are drawn as their letter with a lower top and two square dots
// above it: the typeface's own dots merge with the rim at small line heights. 0 for the others.
char32_t diaeresisBase(char32_t c) {
  switch (c) {
    case U'\u00C4': return U'A';
    case U'\u00D6': return U'O';
    case U'\u00DC': return U'U';
    default: return 0;
  }
}

// Adds the path of a diaeresis capital whose letter starts at x: the letter squeezed below a row
// of dots and a rim-wide gap, the dots at the letter's top row.
void diaeresisPath(cairo_t* cr, const Typeface& face, const Fit& fit, int height, char32_t base, double x) {
  face.use(cr, fit.size);
  const auto e = extentsOf(cr, base);
  const int dot = std::max(1, static_cast<int>(std::lround(height / 10.0)));
  const double top = kOutline + dot + kOutline;
  cairo_matrix_t squeeze;
  cairo_matrix_init_scale(&squeeze, fit.size, fit.size * (fit.baseline - top) / -e.y_bearing);
  cairo_set_font_matrix(cr, &squeeze);
  cairo_move_to(cr, x + kOutline - e.x_bearing, fit.baseline);
  cairo_text_path(cr, encodeUtf8({&base, 1}).c_str());
  for (double at : {0.3, 0.7}) {
    const double left = std::round(x + kOutline + e.width * at - dot / 2.0);
    cairo_rectangle(cr, left, kOutline, dot, dot);
  }
}

}  // namespace

FontStrip renderFontStrip(const std::u32string& characters, int height, const FontStyle& style) {
  const Typeface face;
  std::u32string drawn;
  for (char32_t c : characters) drawn.push_back(drawnCharacter(c));

  auto probe = art::newSurface(1, 1);
  cairo_t* cr = cairo_create(probe.get());
  const Fit fit = fitHeight(cr, face, height);
  face.use(cr, fit.size);
  FontMetrics metrics{style.spacing, {{U' ', static_cast<int>(std::lround(fit.size * 0.32))}}};
  std::vector<double> inkLeft{0};
  std::vector<double> scales{1};
  for (char32_t c : drawn) {
    const auto e = extentsOf(cr, c);
    const double scale = glyphScale(e, fit, height);
    metrics.glyphs.push_back({0, static_cast<int>(std::ceil(e.width + 2 * kOutline))});
    inkLeft.push_back(e.x_bearing);
    scales.push_back(scale);
  }
  cairo_destroy(cr);
  for (std::size_t i = 0; i < characters.size(); ++i) metrics.glyphs[i + 1].character = characters[i];

  int total = 0;
  for (const auto& g : metrics.glyphs) total += g.width;
  FontStrip strip{metrics, art::newSurface(total, height)};
  art::paintOn(strip.image.get(), [&](cairo_t* c) {
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, height);
    art::addStop(fill, 0.2, style.fillTop);
    art::addStop(fill, 0.9, style.fillBottom);
    double x = metrics.glyphs[0].width;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const char32_t ch = drawn[i];
      if (const char32_t base = diaeresisBase(ch)) {
        diaeresisPath(c, face, fit, height, base, x);
        x += metrics.glyphs[i + 1].width;
        continue;
      }
      face.use(c, fit.size);
      cairo_matrix_t squeeze;
      cairo_matrix_init_scale(&squeeze, fit.size, fit.size * scales[i + 1]);
      cairo_set_font_matrix(c, &squeeze);
      cairo_move_to(c, x + kOutline - inkLeft[i + 1], fit.baseline);
      cairo_text_path(c, encodeUtf8({&ch, 1}).c_str());
      x += metrics.glyphs[i + 1].width;
    }
    art::setColour(c, style.outline);
    cairo_set_line_width(c, 2 * kOutline);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(c);
    cairo_set_source(c, fill);
    cairo_fill(c);
    cairo_pattern_destroy(fill);
  });
  return strip;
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
