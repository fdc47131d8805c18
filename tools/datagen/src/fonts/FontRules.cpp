#include "fonts/FontRules.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "fonts/FontInk.h"
#include "texts/TextCodec.h"

namespace datagen {

namespace {

// Marks above the letter: one, or two for the diaeresis. Nothing for other characters, among
// them the capitals whose mark sits below or inside the letter.
int marksAbove(char32_t c) {
  switch (c) {
    case 0xC4: case 0xCB: case 0xCF: case 0xD6: case 0xDC: return 2;
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xC8: case 0xC9: case 0xCA:
    case 0xCC: case 0xCD: case 0xCE: case 0xD1: case 0xD2: case 0xD3: case 0xD4: case 0xD5:
    case 0xD9: case 0xDA: case 0xDB: case 0xDD: return 1;
    default: return 0;
  }
}

// Runs of fill (seen, and lighter than the rim) per row of a glyph cell.
std::vector<int> lightRuns(cairo_surface_t* strip, int left, int width) {
  cairo_surface_flush(strip);
  const unsigned char* data = cairo_image_surface_get_data(strip);
  const int stride = cairo_image_surface_get_stride(strip);
  std::vector<int> runs;
  for (int row = 0; row < cairo_image_surface_get_height(strip); ++row) {
    int count = 0;
    bool inRun = false;
    for (int x = left; x < left + width; ++x) {
      const auto p = *reinterpret_cast<const std::uint32_t*>(data + row * stride + 4 * x);
      const int alpha = static_cast<int>(p >> 24);
      const int brightest = static_cast<int>(std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}));
      const bool light = alpha >= kVisibleAlpha && brightest * 2 >= alpha;  // premultiplied
      if (light && !inRun) ++count;
      inRun = light;
    }
    runs.push_back(count);
  }
  return runs;
}

// The topmost rows with fill hold the marks, apart from each other, and a row without fill
// parts them from the letter below.
bool marksStandClear(const std::vector<int>& runs, int marks) {
  auto row = std::ranges::find_if(runs, [](int n) { return n > 0; });
  if (row == runs.end() || *row < marks) return false;
  const auto gap = std::find(row, runs.end(), 0);
  return gap != runs.end() && std::any_of(gap, runs.end(), [](int n) { return n > 0; });
}

// The first row of the letter below the marks: the first row with fill after the first row
// without fill that follows the marks; for an unmarked glyph (marks 0) its first row with fill.
int letterTop(const std::vector<int>& runs, int marks) {
  auto row = std::ranges::find_if(runs, [](int n) { return n > 0; });
  if (marks > 0) {
    row = std::find(row, runs.end(), 0);
    row = std::find_if(row, runs.end(), [](int n) { return n > 0; });
  }
  return static_cast<int>(row - runs.begin());
}

}  // namespace

void checkFontRules(const FontMetrics& font, cairo_surface_t* strip, std::u32string_view used,
                    const std::string& entry, Report& report) {
  std::u32string drawn;
  for (char32_t c : used) drawn.push_back(drawnCharacter(c));
  const auto gaps = glyphGaps(font, strip);
  if (const auto spacing = spacingOf(font, gaps, drawn); spacing && !spaceReads(*spacing))
    report.fail(entry, "space",
                "a word gap of " + std::to_string(spacing->narrowestWordGap) +
                    " px is not twice the widest letter gap of " + std::to_string(spacing->widestLetterGap) +
                    " px (after \"" + encodeUtf8({&spacing->widestAfter, 1}) + "\")");
  std::vector<int> lefts;
  for (int left = 0; const auto& glyph : font.glyphs) {
    lefts.push_back(left);
    left += glyph.width;
  }
  auto runsOf = [&](char32_t c) -> std::optional<std::vector<int>> {
    const auto it = std::ranges::find(font.glyphs, c, &Glyph::character);
    if (it == font.glyphs.end()) return std::nullopt;
    return lightRuns(strip, lefts[static_cast<std::size_t>(it - font.glyphs.begin())], it->width);
  };
  std::set<char32_t> checked;
  for (const auto& glyph : font.glyphs) {
    const char32_t c = glyph.character;
    const int marks = marksAbove(c);
    if (!marks || drawn.find(c) == std::u32string::npos || !checked.insert(c).second) continue;
    const auto runs = runsOf(c);
    if (!marksStandClear(*runs, marks)) {
      report.fail(entry, encodeUtf8({&c, 1}), "its marks do not stand clear above the letter");
      continue;
    }
    // A letter lower than its unmarked capital reads as lower case.
    const auto plain = runsOf(unmarkedCapital(c));
    if (plain && letterTop(*runs, marks) > letterTop(*plain, 0))
      report.fail(entry, encodeUtf8({&c, 1}), "its letter is lower than the capital without marks");
  }
}

}  // namespace datagen
