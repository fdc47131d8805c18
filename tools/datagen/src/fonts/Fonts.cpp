/*
 * Builds the game's bitmap font once for each distinct resolution folder from a single text
 * source. readFontSource parses the source table into a character list and a FontStyle, reporting
 * every bad key or glyph. buildFonts then renders one strip per folder and stores its PNG and
 * encoded metrics in the data set. When a preview directory is set, it also writes a magnified
 * sheet with sample text. A failure in one folder is reported, and the other folders still build.
 */
#include <cairo.h>

#include <set>
#include <stdexcept>

#include "Builders.h"
#include "fonts/FontStrip.h"
#include "texts/LanguageRules.h"
#include "texts/TextCodec.h"
#include "texts/TextTable.h"
#include "zelvar/application/ResolutionClasses.h"

namespace datagen {

namespace {

constexpr const char* kFontSource = "texts/font.txt";

// The character set and look of the font, or nothing when the source is unusable.
std::optional<std::pair<std::u32string, FontStyle>> readFontSource(const Paths& paths, Report& report) {
  TextTable table;
  // Only a std::runtime_error from reading or parsing becomes a report; after that nothing else in
  // the source can be checked, so the function gives up.
  try {
    table = parseTable(readSourceLines(paths.data / kFontSource));
  } catch (const std::runtime_error&) {
    report.fail(kFontSource, "file", "missing or unreadable");
    return std::nullopt;
  }
  // A missing or unparsable numeric key is reported and read as 0, so all four keys are checked in
  // one pass.
  auto number = [&](const char* key) {
    const auto value = table.contains(key) ? parseGameInt(table.at(key)) : std::nullopt;
    if (!value) report.fail(kFontSource, key, "missing or not a number");
    return value.value_or(0);
  };
  FontStyle style{static_cast<int>(number("TRACKING")), art::rgb(number("FILL_TOP")),
                  art::rgb(number("FILL_BOTTOM")), art::rgb(number("OUTLINE"))};
  // A missing GLYPHS key is decoded from empty text, so it gets the same report as an empty or
  // undecodable list.
  const auto characters = decodeUtf8(table.contains("GLYPHS") ? table.at("GLYPHS") : "");
  if (!characters || characters->empty()) {
    report.fail(kFontSource, "GLYPHS", "missing or not UTF-8 within the 16-bit plane");
    return std::nullopt;
  }
  // These checks report each problem but do not stop; the character list is still returned and
  // rendered.
  std::set<char32_t> seen;
  for (char32_t c : *characters) {
    const std::string shown = encodeUtf8({&c, 1});
    if (c == U' ') report.fail(kFontSource, "GLYPHS", "the space is always glyph 0");
    if (!seen.insert(c).second) report.fail(kFontSource, "GLYPHS", "\"" + shown + "\" twice");
    // A character the game draws as another one must have that one in the set too; a character
    // drawn as itself always passes, since it is in the list.
    const char32_t drawn = drawnCharacter(c);
    if (characters->find(drawn) == std::u32string::npos)
      report.fail(kFontSource, "GLYPHS", "\"" + shown + "\" is drawn as a capital the font lacks");
  }
  return std::pair{*characters, style};
}

Bytes pngBytes(cairo_surface_t* surface) {
  const std::string png = art::encodePng(surface);
  return Bytes(png.begin(), png.end());
}

// The strip magnified with glyph borders, then sample lines on the backgrounds text appears on.
void writePreview(const FontStrip& font, int height, const std::filesystem::path& file) {
  // zoomRows is the ceiling of the zoomed width over the row width; for example, a 500-pixel strip
  // is 1500 pixels zoomed, and (1500 + 1199) / 1200 gives 2 rows.
  constexpr int kZoom = 3;
  const int stripWidth = cairo_image_surface_get_width(font.image.get());
  constexpr int kRowWidth = 1200;
  const int zoomRows = (stripWidth * kZoom + kRowWidth - 1) / kRowWidth;
  const std::u32string samples[] = {U"Zelvar Ondel - Neues Spiel", U"Äpfel, Öl & Übermaß: 0123456789",
                                    U"help@example.com v1.4.3 [07] <- ?!"};
  const art::Rgb backgrounds[] = {art::rgb(0x8C8C96), art::rgb(0x000000), art::rgb(0x7381A9),
                                  art::rgb(0x00215A)};
  // Four backgrounds times three samples gives 12 lines, each 2 * height + 6 tall to fit the
  // doubled copy.
  const int sampleRows = 4 * 3;
  // The sheet has an 8-pixel margin on each side and at top and bottom, and an 8-pixel gap under
  // each zoomed row.
  auto sheet = art::newSurface(kRowWidth + 16, 8 + zoomRows * (height * kZoom + 8) +
                                                    sampleRows * (2 * height + 6) + 8);
  art::paintOn(sheet.get(), [&](cairo_t* cr) {
    art::setColour(cr, art::rgb(0x30303A));
    cairo_paint(cr);
    for (int row = 0; row < zoomRows; ++row) {
      cairo_save(cr);
      const double y = 8 + row * (height * kZoom + 8);
      cairo_rectangle(cr, 8, y, kRowWidth, height * kZoom);
      cairo_clip(cr);
      // The shift is in device pixels, taken before the scale, so row r shows zoomed pixels r *
      // 1200 up to (r + 1) * 1200, which are strip columns from r * 400; the clip cuts each row to
      // its band.
      cairo_translate(cr, 8 - row * kRowWidth, y);
      cairo_scale(cr, kZoom, kZoom);
      cairo_set_source_surface(cr, font.image.get(), 0, 0);
      // Nearest filtering keeps the magnified pixels hard-edged, so single strip pixels can be
      // told apart.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      int left = 0;
      // A mark one device pixel wide (1 / kZoom after the scale) goes at each glyph's left edge;
      // each edge is found by summing the metrics widths in order.
      for (const auto& glyph : font.metrics.glyphs) {
        art::setColour(cr, art::rgb(0xFF00FF), 0.6);
        cairo_rectangle(cr, left, 0, 1.0 / kZoom, height);
        cairo_fill(cr);
        left += glyph.width;
      }
      cairo_restore(cr);
    }
    double y = 8 + zoomRows * (height * kZoom + 8);
    for (const auto& background : backgrounds)
      for (const auto& sample : samples) {
        art::setColour(cr, background);
        cairo_rectangle(cr, 0, y - 3, kRowWidth + 16, 2 * height + 6);
        cairo_fill(cr);
        // Each line shows the sample at strip size from x 8 and doubled from x 420.
        drawWithStrip(cr, font, sample, 8, y);
        cairo_save(cr);
        cairo_translate(cr, 420, y);
        cairo_scale(cr, 2, 2);
        cairo_set_source_rgb(cr, 0, 0, 0);
        drawWithStrip(cr, font, sample, 0, 0);
        cairo_restore(cr);
        y += 2 * height + 6;
      }
  });
  // The preview directory is created first, so that the PNG write has a place to go.
  std::filesystem::create_directories(file.parent_path());
  cairo_surface_write_to_png(sheet.get(), file.c_str());
}

}  // namespace

void buildFonts(const Paths& paths, DataSet& out, Report& report) {
  const auto source = readFontSource(paths, report);
  if (!source) return;
  std::set<std::string> done;
  for (const auto& family : zelvar::kResolutionFamilies) {
    // Several resolution families can share a folder; each folder is rendered once, at the
    // fontHeight of the first family that lists it.
    if (!done.insert(family.folder).second) continue;
    const std::string folder = family.folder;
    try {
      const FontStrip font = renderFontStrip(source->first, family.fontHeight, source->second);
      // The folder is used as a name prefix, and the preview name drops its last character; for
      // example, a folder "hd/" gives "font_hd.png".
      out.add(folder + "font_0.png", pngBytes(font.image.get()));
      out.add(folder + "font_0.dat", encodeFontMetrics(font.metrics));
      if (!paths.previews.empty())
        writePreview(font, family.fontHeight,
                     paths.previews / ("font_" + folder.substr(0, folder.size() - 1) + ".png"));
    } catch (const std::exception& e) {
      // Any exception, including the runtime_error for an unloadable typeface, is reported under
      // this folder's entry, and the loop goes on to the next folder.
      report.fail(kFontSource, folder + "font_0", e.what());
    }
  }
}

}  // namespace datagen
