/*
 * Checks the images stage from end to end. One build of the repository data, shared by the whole
 * suite, feeds tests that read each pack's frame descriptor back and measure frame sizes against
 * every screen size. A second build must give the same entries. The GeometryFaults suite instead
 * parses the built r240 descriptors, overwrites one frame's size, and runs the one geometry check
 * for that pack. It then expects a problem whose text contains a given message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "BuiltData.h"
#include "art/Family.h"
#include "art/PackGeometry.h"
#include "art/PackRules.h"
#include "zelvar/application/ResolutionClasses.h"

namespace {

using namespace datagen::art;

// The images built once from the repository's data/ for every test here.
class BuiltImages : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. Static pointers let every test share this one build,
  // and TearDownTestSuite frees it.
  static void SetUpTestSuite() {
    data_ = new datagen::DataSet;
    report_ = new datagen::Report;
    // Builds from the DATAGEN_DATA folder, filling data_ with the written entries and report_ with
    // the problems the checks found.
    datagen::buildImages(datagen::Paths{DATAGEN_DATA, {}}, *data_, *report_);
  }
  static void TearDownTestSuite() {
    delete data_;
    delete report_;
  }

  // A missing entry records a failure but still yields an empty string, so the calling test goes
  // on.
  static std::string text(const std::string& entry) {
    const datagen::Bytes* bytes = data_->find(entry);
    EXPECT_NE(bytes, nullptr) << entry;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  // Parses the descriptor written beside a pack as "<pack>.txt". Problems found while parsing are
  // dropped, because PassEveryCheckOfTheirStage checks the build's own report.
  static FrameMap frames(const std::string& pack) {
    datagen::Report ignored;
    return parseDescriptor(pack, text(pack + ".txt"), ignored);
  }

  static datagen::DataSet* data_;
  static datagen::Report* report_;
};

datagen::DataSet* BuiltImages::data_ = nullptr;
datagen::Report* BuiltImages::report_ = nullptr;

TEST_F(BuiltImages, PassEveryCheckOfTheirStage) {
  // Comparing against an empty vector makes a failure print every problem rather than just a
  // count.
  EXPECT_EQ(report_->problems(), std::vector<std::string>{});
}

TEST_F(BuiltImages, LiveOnlyUnderTheResolutionFolders) {
  // rfind from position 0 only matches at the start, so this is a prefix test: each entry name
  // must begin with some family's folder.
  for (const auto& [name, bytes] : data_->entries())
    EXPECT_TRUE(std::ranges::any_of(zelvar::kResolutionFamilies,
                                    [&](const auto& f) { return name.rfind(f.folder, 0) == 0; }))
        << name;
}

TEST_F(BuiltImages, FitTheFieldOfEveryScreenSize) {
  for (const auto& screen : zelvar::kResolutionFamilies) {
    SCOPED_TRACE(std::string(screen.folder) + " at " + std::to_string(screen.width));
    const FrameMap game = frames(std::string(screen.folder) + "img/game.pack");
    // u, the width of the bl0 cell, is the unit for every other size here, and bl0 must be square.
    const int u = game.at("bl0").w;
    EXPECT_EQ(game.at("bl0").h, u);
    // Ten cells span the field, and the rest of the screen splits into two side margins, each
    // holding the side wall plus one pixel. At width 240 with u = 22 the margin is (240 - 220) / 2
    // = 10, so a border-v 10 wide fails, as in the SideWallLeavesNoOuterWall case.
    EXPECT_GE((screen.width - 10 * u) / 2, game.at("border-v").w + 1);
    EXPECT_EQ(game.at("border-h").h, u / 2);
    const double units[3] = {2.32, 3.0, 4.0};
    // Paddles pl0..pl2, plus one pixel, must come within 1/u of 2.32, 3 and 4 units. At u = 22,
    // pl0 may be 50 or 51 wide; 53 gives 54 / 22 ≈ 2.45, which is too far off.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR((game.at("pl" + std::to_string(i)).w + 1.0) / u, units[i], 1.0 / u) << i;
    // Only three paddle sizes exist.
    EXPECT_EQ(game.count("pl3"), 0u);
    // Balls grow with the cells from 7 px at the 22 px cell, never smaller, as odd squares.
    const double ball = std::max(7.0, 7.0 * u / 22);
    // 7.0 * u keeps the division in floating point. At u = 44 the target is 14, so 13 or 15 pass
    // both the ±1 and the odd-square checks.
    for (const auto& [name, r] : game) {
      // Only six-character names such as ball00 or ball20 count as ball frames; longer names that
      // start with "ball" are skipped.
      if (name.rfind("ball", 0) == 0 && name.size() == 6) {
        EXPECT_NEAR(r.w, ball, 1.0) << name;
        EXPECT_TRUE(r.h == r.w && r.w % 2 == 1) << name << " " << r.w << "x" << r.h;
      }
    }
  }
}

TEST_F(BuiltImages, ProgressBarHoldsItsSevenSegments) {
  for (const auto& screen : zelvar::kResolutionFamilies) {
    SCOPED_TRACE(screen.folder);
    const FrameMap p = frames(std::string(screen.folder) + "img/progress.pack");
    // The layout for the screen's logical width gives the first segment's x, the step between
    // segments and the row of each segment state.
    const auto layout = zelvar::progressBarLayout(screen.logicalWidth);
    const FrameRect bar = p.at("progressBar"), off = p.at("progressBarOff"), on = p.at("progressBarOn");
    // Segments sit at firstX + k * stepX for k = 0..6. The last one's right edge, plus a right
    // margin as wide as firstX, must fit inside the bar.
    EXPECT_LE(layout.firstX + 6 * layout.stepX + std::max(on.w, off.w), bar.w - layout.firstX);
    // Off segments sit at row segY[1] and on segments at segY[2], and both must end within the
    // bar's height.
    EXPECT_LE(layout.segY[1] + off.h, bar.h);
    EXPECT_LE(layout.segY[2] + on.h, bar.h);
    EXPECT_LE(bar.w, screen.width);
  }
}

TEST_F(BuiltImages, AreTheSameBytesOnEveryBuild) {
  datagen::DataSet again;
  datagen::Report report;
  // A fresh build into separate objects must match the shared one entry for entry, so the output
  // depends only on the sources.
  datagen::buildImages(datagen::Paths{DATAGEN_DATA, {}}, again, report);
  EXPECT_TRUE(again.entries() == data_->entries());
}

// One geometry fault put into the r240 packs the build wrote, and the rule that must name it.
struct GeometryFault {
  // Case label; it is the test name suffix and what PrintTo shows.
  const char* name;
  // Pack path below the r240/ folder.
  const char* pack;
  // Frame whose rect is replaced; it must already exist in the built descriptor.
  const char* frame;
  FrameRect rect;
  // Text that at least one reported problem must contain.
  const char* problem;
};

// Makes gtest print a case by its name instead of its raw bytes.
void PrintTo(const GeometryFault& c, std::ostream* os) { *os << c.name; }

class GeometryFaults : public ::testing::TestWithParam<GeometryFault> {};

TEST_P(GeometryFaults, AreRejected) {
  const GeometryFault& c = GetParam();
  datagen::Report sources;
  // Family sizes come from art/families.txt in the repository data. Problems found while reading
  // go to sources and are not checked.
  const ArtSections sizes = readArtSource(std::filesystem::path(DATAGEN_DATA) / "art/families.txt", sources);
  const auto families = familiesFrom(sizes, sources);
  const auto r240 = std::ranges::find_if(families, [](const Family& f) { return f.folder == "r240/"; });
  ASSERT_NE(r240, families.end());
  const std::string pack = std::string("r240/") + c.pack;
  FrameMap map = parseDescriptor(pack, builtText(pack + ".txt"), sources);
  // Asserting exactly one match means the assignment below replaces a real frame instead of adding
  // a new one.
  ASSERT_EQ(map.count(c.frame), 1u) << c.frame;
  map[c.frame] = c.rect;
  datagen::Report report;
  const std::string kind = c.pack;
  // Only the check for the case's pack runs; the back check takes no family.
  if (kind == "img/game.pack") checkGameGeometry(pack, map, *r240, report);
  if (kind == "img/menu.pack") checkMenuGeometry(pack, map, *r240, report);
  if (kind == "img/panel.pack") checkPanelGeometry(pack, map, *r240, report);
  if (kind == "img/progress.pack") checkProgressGeometry(pack, map, *r240, report);
  if (kind == "img/back.pack") checkBackGeometry(pack, map, report);
  // The report may hold other problems too, so one containing the expected text is enough.
  EXPECT_TRUE(std::ranges::any_of(report.problems(), [&](const std::string& p) {
    return p.find(c.problem) != std::string::npos;
  })) << "expected: " << c.problem << "\ngot:\n" << ::testing::PrintToString(report.problems());
}

// Test names come from each case's name through the last lambda. MenuSwaysOffTheScreen widens
// itemSteelC but expects a message on itemLOn0, because that is the frame the sway rule reports
// on.
INSTANTIATE_TEST_SUITE_P(
    R240, GeometryFaults,
    ::testing::Values(
        GeometryFault{"UnitNotTheCellWidth", "img/game.pack", "bl0", {0, 0, 23, 22}, "r240/img/game.pack: bl0: is 23 wide"},
        GeometryFault{"CellNotSquare", "img/game.pack", "bl31", {0, 0, 22, 21}, "bl31: is 22x21, must be 22x22"},
        GeometryFault{"BallNotSevenSquare", "img/game.pack", "ball20", {0, 0, 8, 7}, "ball20: is 8x7, must be 7x7"},
        GeometryFault{"BallWithoutACentrePixel", "img/game.pack", "ball00", {0, 0, 8, 8}, "ball00: must be an odd square"},
        GeometryFault{"PaddleTooWide", "img/game.pack", "pl0", {0, 0, 53, 7}, "pl0: width 53 gives (w+1)/U"},
        GeometryFault{"AntennaNarrowerThanPaddle", "img/game.pack", "pl1g0", {0, 0, 60, 11}, "pl1g0: antenna frames"},
        GeometryFault{"SideWallLeavesNoOuterWall", "img/game.pack", "border-v", {0, 0, 10, 44},
                      "border-v: is 10 wide; at screen width 240 the field starts at 10"},
        GeometryFault{"TopWallNotHalfAUnit", "img/game.pack", "border-h", {0, 0, 44, 12}, "border-h: is 12 high"},
        GeometryFault{"IconLargerThanCapsule", "img/game.pack", "gun_g", {0, 0, 40, 12}, "gun_g: icon 40x12 is larger"},
        GeometryFault{"ButtonPieceWrongHeight", "img/menu.pack", "itemSteelC", {0, 0, 48, 24}, "itemSteelC: button pieces"},
        GeometryFault{"UnequalButtonCaps", "img/menu.pack", "itemSteelR", {0, 0, 14, 22}, "itemSteelR: must be as wide"},
        GeometryFault{"MenuSwaysOffTheScreen", "img/menu.pack", "itemSteelC", {0, 0, 70, 22},
                      "itemLOn0: the swaying menu runs off a 240 px screen"},
        GeometryFault{"LampTooWide", "img/menu.pack", "ledOff0", {0, 0, 11, 22}, "ledOff0: lamp wider"},
        GeometryFault{"UnevenAccents", "img/menu.pack", "ledOn2-3", {0, 0, 6, 4}, "ledOn2-3: bottom accent"},
        GeometryFault{"DigitOfOtherWidth", "img/panel.pack", "c7", {0, 0, 9, 12}, "c7: digits share the width"},
        GeometryFault{"SpeedGaugeNotInQuarters", "img/panel.pack", "speedLed", {0, 0, 47, 8}, "speedLed: width must divide"},
        GeometryFault{"LevelBoxOfOtherWidth", "img/panel.pack", "levInfo1", {0, 0, 90, 16}, "levInfo1: level box frames are 100 wide"},
        GeometryFault{"PanelBelowThePauseZone", "img/panel.pack", "panel", {0, 0, 240, 30}, "panel: lower than the pause"},
        GeometryFault{"BarTooNarrow", "img/progress.pack", "progressBar", {0, 0, 150, 24}, "progressBar: narrower than 156"},
        GeometryFault{"SegmentBelowBar", "img/progress.pack", "progressBarOff", {0, 0, 12, 13}, "progressBarOff: reaches below"},
        GeometryFault{"StripFrameOfOtherSize", "img/back.pack", "reef3", {0, 0, 80, 79}, "reef3: differs in size from reef0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
