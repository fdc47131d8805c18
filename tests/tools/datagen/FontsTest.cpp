#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>

#include "fonts/FontInk.h"
#include "fonts/FontMetrics.h"
#include "fonts/FontRules.h"
#include "fonts/FontStrip.h"

namespace {

using datagen::FontMetrics;

TEST(FontMetrics, BytesAsTheGameReadsThem) {
  const FontMetrics font{-1, {{U' ', 3}, {U'A', 7}, {U'Ä', 7}}};
  const datagen::Bytes bytes = datagen::encodeFontMetrics(font);
  const datagen::Bytes expected{3, 0xFF, 0, 1, ' ', 3, 0, 1, 'A', 7, 0, 2, 0xC3, 0x84, 7};
  EXPECT_EQ(bytes, expected);
  const auto back = datagen::decodeFontMetrics(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->spacing, -1);
  EXPECT_EQ(back->glyphs.size(), 3u);
  EXPECT_EQ(back->glyphs[2].character, U'Ä');

  datagen::Bytes trailing = bytes;
  trailing.push_back(0);
  EXPECT_FALSE(datagen::decodeFontMetrics(trailing));
  EXPECT_FALSE(datagen::decodeFontMetrics({1, 0, 0, 2, 'A', 'B', 5}));  // two characters
}

TEST(FontMetrics, MeasureAsWrittenWithSpacingAndSkipUnknown) {
  const FontMetrics font{1, {{U' ', 3}, {U'A', 7}, {U'a', 7}}};
  EXPECT_EQ(datagen::measureText(font, U"Aa A"), 8 + 8 + 4 + 8);
  EXPECT_EQ(datagen::measureText(font, U"A€"), 8);
  EXPECT_EQ(datagen::drawnCharacter(U'ä'), U'Ä');
  EXPECT_EQ(datagen::drawnCharacter(U'ß'), U'ß');
  EXPECT_EQ(datagen::drawnCharacter(U'÷'), U'÷');
}

// Lower case is drawn with its capital's image and width, the strip is exactly as wide as its
// glyphs and one line high.
TEST(FontStrip, LowerCaseIsTheCapitalAndEverythingFits) {
  for (int height : {9, 12, 24}) {
    const auto strip = datagen::renderFontStrip(U"AaÜüß,(", height, {});
    const auto& glyphs = strip.metrics.glyphs;
    ASSERT_EQ(glyphs.size(), 8u);
    EXPECT_EQ(glyphs[0].character, U' ');
    EXPECT_GT(glyphs[0].width, 0);
    EXPECT_EQ(glyphs[1].width, glyphs[2].width);
    EXPECT_EQ(glyphs[3].width, glyphs[4].width);
    int total = 0;
    for (const auto& g : glyphs) total += g.width;
    cairo_surface_t* image = strip.image.get();
    ASSERT_EQ(cairo_image_surface_get_width(image), total);
    ASSERT_EQ(cairo_image_surface_get_height(image), height);

    cairo_surface_flush(image);
    const auto* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    auto column = [&](int x) {
      std::vector<std::uint32_t> pixels;
      for (int y = 0; y < height; ++y)
        pixels.push_back(*reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x));
      return pixels;
    };
    const int a = glyphs[0].width;
    const int lowerA = a + glyphs[1].width;
    for (int x = 0; x < glyphs[1].width; ++x) EXPECT_EQ(column(a + x), column(lowerA + x)) << height;
    // The space is blank.
    for (int x = 0; x < glyphs[0].width; ++x)
      for (auto p : column(x)) EXPECT_EQ(p >> 24, 0u);
  }
}

// The data set's repertoire at every line height it uses.
constexpr std::u32string_view kRepertoire =
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:;!?-+*/#@[]()'\"<>=_&%ÄÖÜß";
constexpr int kLineHeights[] = {9, 10, 12, 18, 24};

std::vector<std::string> problemsOf(const datagen::FontStrip& strip, std::u32string_view used) {
  datagen::Report report;
  datagen::checkFontRules(strip.metrics, strip.image.get(), used, "font_0.dat", report);
  return report.problems();
}

// Letters sit at the typeface's advances, evenly spaced; the space is at least twice the widest
// letter gap; marked capitals keep their marks.
TEST(FontStrip, SpacesReadAndMarksStandClearAtEveryLineHeight) {
  for (int height : kLineHeights) {
    const auto strip = datagen::renderFontStrip(std::u32string(kRepertoire), height, {});
    EXPECT_EQ(problemsOf(strip, kRepertoire), std::vector<std::string>{}) << height;
    // Within a word the gaps after letters and digits differ by no more than the rim's width.
    const auto gaps = datagen::glyphGaps(strip.metrics, strip.image.get());
    int narrowest = height, widest = -height;
    for (std::size_t i = 1; i <= 36; ++i) {
      ASSERT_TRUE(gaps[i]);
      narrowest = std::min(narrowest, gaps[i]->trailing);
      widest = std::max(widest, gaps[i]->trailing);
    }
    EXPECT_LE(widest - narrowest, 2) << height;
  }
}

// A space no wider than the letters' own gaps, and a capital drawn without its marks.
TEST(FontRules, NameASpaceThatDoesNotReadAndLostMarks) {
  auto strip = datagen::renderFontStrip(U"AÄOÖ", 12, {});
  strip.metrics.glyphs[0].width = 1 - strip.metrics.spacing;
  const auto problems = problemsOf(strip, U"AO");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(problems[0].starts_with("font_0.dat: space: a word gap of ")) << problems[0];

  // Ä shown with A's picture, Ö with O's: the strip's glyphs are swapped by their widths.
  const auto plain = datagen::renderFontStrip(U"AAOO", 12, {});
  auto unmarked = datagen::renderFontStrip(U"AÄOÖ", 12, {});
  unmarked.image = datagen::art::newSurface(cairo_image_surface_get_width(plain.image.get()), 12);
  unmarked.metrics.glyphs = plain.metrics.glyphs;
  unmarked.metrics.glyphs[2].character = U'Ä';
  unmarked.metrics.glyphs[4].character = U'Ö';
  datagen::art::paintOn(unmarked.image.get(), [&](cairo_t* cr) {
    cairo_set_source_surface(cr, plain.image.get(), 0, 0);
    cairo_paint(cr);
  });
  EXPECT_EQ(problemsOf(unmarked, U"äÖ"),
            (std::vector<std::string>{"font_0.dat: Ä: its marks do not stand clear above the letter",
                                      "font_0.dat: Ö: its marks do not stand clear above the letter"}));
  EXPECT_EQ(problemsOf(unmarked, U"AO"), std::vector<std::string>{});
}

// Ä set two rows lower than A, marks and all: its letter reads as a lower-case one.
TEST(FontRules, NameAMarkedCapitalLowerThanItsLetter) {
  auto strip = datagen::renderFontStrip(U"AÄ", 12, {});
  EXPECT_EQ(problemsOf(strip, U"Ä"), std::vector<std::string>{});
  const int left = strip.metrics.glyphs[0].width + strip.metrics.glyphs[1].width;
  const int width = strip.metrics.glyphs[2].width;
  auto lowered = datagen::art::newSurface(cairo_image_surface_get_width(strip.image.get()), 12);
  datagen::art::paintOn(lowered.get(), [&](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, left, 12);
    cairo_clip(cr);
    cairo_set_source_surface(cr, strip.image.get(), 0, 0);
    cairo_paint(cr);
    cairo_reset_clip(cr);
    cairo_rectangle(cr, left, 0, width, 12);
    cairo_clip(cr);
    cairo_set_source_surface(cr, strip.image.get(), 0, 2);
    cairo_paint(cr);
  });
  strip.image = std::move(lowered);
  EXPECT_EQ(problemsOf(strip, U"ä"),
            std::vector<std::string>{"font_0.dat: Ä: its letter is lower than the capital without marks"});
}

}  // namespace
