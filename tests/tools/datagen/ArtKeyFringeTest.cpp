#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>

#include "BuiltData.h"
#include "RepaintedFrame.h"
#include "art/Artwork.h"
#include "art/KeyFringe.h"
#include "art/PackInventory.h"
#include "art/PackRules.h"

namespace {

using namespace datagen::art;

constexpr int kSide = 12;

datagen::Bytes entryBytes(const std::string& s) { return {s.begin(), s.end()}; }

// A blue disc with a soft edge on transparency.
void disc(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0.1, 0.2, 0.8);
  cairo_arc(cr, kSide / 2.0, kSide / 2.0, kSide / 2.0 - 1.3, 0, 2 * M_PI);
  cairo_fill(cr);
}

void keyColour(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 0, 1);
  cairo_paint(cr);
}

// A hard-edged square, pixel-aligned, so that no pixel is a blend of anything.
void square(cairo_t* cr, double r, double g, double b, int inset) {
  cairo_set_source_rgb(cr, r, g, b);
  cairo_rectangle(cr, inset, inset, kSide - 2 * inset, kSide - 2 * inset);
  cairo_fill(cr);
}

Surface picture(const std::function<void(cairo_t*)>& paint) {
  Surface s = newSurface(kSide, kSide);
  paintOn(s.get(), paint);
  return s;
}

Surface settledDisc() {
  Surface s = picture(disc);
  settleOnto(s.get(), kPageBackdrop);
  return s;
}

// One picture put into an otherwise empty archive, as a pack's only frame or alone.
struct Placed {
  const char* name;
  const char* entry;  // a pack ("....pack") or a single PNG
  const char* frame;  // the frame's name in the pack
  std::function<Surface()> draw;
  const char* problem;  // the start of the one problem expected; "" when the picture passes
};

void PrintTo(const Placed& c, std::ostream* os) { *os << c.name; }

// The problems of an archive that holds only the picture: as a pack's one frame, or alone.
std::vector<std::string> problemsOf(const std::string& entry, const std::string& frame, cairo_surface_t* image) {
  datagen::DataSet data;
  if (entry.ends_with(".pack")) {
    data.add(entry + ".png", entryBytes(encodePng(image)));
    data.add(entry + ".txt", entryBytes(frame + ";0;0;" + std::to_string(cairo_image_surface_get_width(image)) + ";" +
                                        std::to_string(cairo_image_surface_get_height(image))));
  } else {
    data.add(entry, entryBytes(encodePng(image)));
  }
  datagen::Report report;
  checkKeyFringes(data, report);
  return report.problems();
}

class KeyFringes : public ::testing::TestWithParam<Placed> {};

TEST_P(KeyFringes, AreRefusedWhereverTheKeyMeetsABlendOfIt) {
  const Placed& c = GetParam();
  const std::vector<std::string> problems = problemsOf(c.entry, c.frame, c.draw().get());
  if (!*c.problem) {
    EXPECT_EQ(problems, std::vector<std::string>{});
    return;
  }
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_TRUE(problems[0].starts_with(c.problem)) << problems[0];
  EXPECT_NE(problems[0].find("blends of it"), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, KeyFringes,
    ::testing::Values(
        Placed{"SoftFrameTheHelpCopiesFromTheMenuPack", "f/img/menu.pack", "hlp0", [] { return picture(disc); },
               "f/img/menu.pack: hlp0: "},
        Placed{"SoftFrameTheHelpCopiesFromTheGamePack", "f/img/game.pack", "teleport1",
               [] { return picture(disc); }, "f/img/game.pack: teleport1: "},
        Placed{"TheSameFrameSettledOntoThePage", "f/img/menu.pack", "hlp0", settledDisc, ""},
        Placed{"ASoftFrameDrawnWithItsAlpha", "f/img/menu.pack", "infoScroll", [] { return picture(disc); }, ""},
        Placed{"APictureMadeOnTheKeyColour", "f/new.png", "", [] { return picture([](cairo_t* cr) {
                 keyColour(cr);
                 disc(cr);
               }); },
               "f/new.png: image: "},
        Placed{"PurpleArtBesideTheKey", "f/new.png", "", [] { return picture([](cairo_t* cr) {
                 keyColour(cr);
                 square(cr, 0.5, 0, 0.6, 2);
               }); },
               ""},
        // Pink too close to the key for its lighter rim to tell a blend from shading.
        Placed{"PinkArtBesideTheKey", "f/new.png", "", [] { return picture([](cairo_t* cr) {
                 keyColour(cr);
                 square(cr, 0.95, 0.12, 0.92, 1);
                 square(cr, 0.9, 0.25, 0.85, 2);
               }); },
               ""},
        Placed{"MagentaBlendsAwayFromTheKey", "f/new.png", "", [] { return picture([](cairo_t* cr) {
                 keyColour(cr);
                 square(cr, 0.1, 0.2, 0.8, 1);
                 square(cr, 0.55, 0.1, 0.9, 4);
               }); },
               ""}));

// The built data set with one help copy's frame repainted (see RepaintedFrame.h) with `rim`.
// The whole validation of the set must name that frame alone.
class KeyFringeInTheDataSet : public ::testing::Test {
 protected:
  const std::string pack_ = "r240/img/game.pack";
  const std::string frame_ = "teleport1";

  std::vector<std::string> problemsWithRim(std::uint32_t rim) const {
    datagen::Report report;
    datagen::DataSet data;
    data.add(pack_ + ".png", withFrameRepainted(pack_, frame_, rim, report));
    return validateWithBuiltData(data, {}, std::move(report)).problems();
  }
};

TEST_F(KeyFringeInTheDataSet, IsRefusedOnTheLineFromTheKeyAndShadedOffItButNotSettled) {
  const struct {
    const char* name;
    std::uint32_t rim;
    bool refused;
  } cases[] = {
      {"halfway from the key to the body", kBlendedRim, true},
      // 12 levels darker in every channel: about 19 off the line, within the shading allowed.
      {"the same, shaded darker", 0xFF88449C, true},
      {"the body at half cover, settled onto the page's black", 0xFF145028, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> problems = problemsWithRim(c.rim);
    if (!c.refused) {
      EXPECT_EQ(problems, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_TRUE(problems[0].starts_with(pack_ + ": " + frame_ + ": ")) << problems[0];
    EXPECT_NE(problems[0].find("blends of it"), std::string::npos) << problems[0];
  }
}

// The lettering as the menu pack's "hlp0" is drawn at every family's size.
class Logo : public ::testing::Test {
 protected:
  void SetUp() override {
    sizes_ = readArtSource(std::filesystem::path(DATAGEN_DATA) / "art/families.txt", report_);
    palette_ = readArtSource(std::filesystem::path(DATAGEN_DATA) / "art/palette.txt", report_);
    families_ = familiesFrom(sizes_, report_);
    ASSERT_TRUE(report_.ok()) << ::testing::PrintToString(report_.problems());
    ASSERT_FALSE(families_.empty());
  }
  Surface logo(const Family& family) {
    const ArtContext art{family, palette_, report_};
    const Size size = family.size("hlp0");
    Surface s = newSurface(size.w, size.h);
    paintOn(s.get(), [&](cairo_t* cr) { drawLogo(cr, 0, 0, size.w, size.h, art); });
    return s;
  }
  datagen::Report report_;
  ArtSections sizes_, palette_;
  std::vector<Family> families_;
};

TEST_F(Logo, AsDrawnIsRefusedAndSettledPasses) {
  for (const Family& family : families_) {
    SCOPED_TRACE(family.folder);
    Surface image = logo(family);
    EXPECT_EQ(problemsOf("f/img/menu.pack", "hlp0", image.get()).size(), 1u);
    settleOnto(image.get(), kPageBackdrop);
    EXPECT_EQ(problemsOf("f/img/menu.pack", "hlp0", image.get()), std::vector<std::string>{});
  }
}

// Settled pixels are whole: covered at least half, the colour as drawn over the backdrop;
// less, transparent.
TEST(SettleOnto, KeepsTheShapeAsShownOnItsBackdrop) {
  const Rgb backdrop = rgb(0x204060);
  const Surface drawn = picture(disc);
  Surface settled = picture(disc);
  settleOnto(settled.get(), backdrop);
  const std::uint32_t under[3] = {0x20, 0x40, 0x60};
  const unsigned char* before = cairo_image_surface_get_data(drawn.get());
  const unsigned char* after = cairo_image_surface_get_data(settled.get());
  const int stride = cairo_image_surface_get_stride(drawn.get());
  int soft = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      std::uint32_t p, q;
      std::memcpy(&p, before + y * stride + x * 4, 4);
      std::memcpy(&q, after + y * stride + x * 4, 4);
      const std::uint32_t a = p >> 24;
      soft += a > 0 && a < 0xFF;
      if (a < 0x80) {
        EXPECT_EQ(q, 0u) << x << "," << y;
        continue;
      }
      EXPECT_EQ(q >> 24, 0xFFu) << x << "," << y;
      for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        const double shown = ((p >> shift) & 0xFF) + (0xFF - a) * under[i] / 255.0;
        EXPECT_NEAR(static_cast<double>((q >> shift) & 0xFF), shown, 1.0) << x << "," << y;
      }
    }
  EXPECT_GT(soft, 8);  // the fixture has an edge to settle
}

}  // namespace
