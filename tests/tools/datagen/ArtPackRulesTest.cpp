/*
 * Checks the pack rules by parsing a descriptor of "name;x;y;w;h" lines and checking the frames
 * against a fixed 32x16 image and a fixed rule list. check() runs parseDescriptor and then
 * checkPack into one Report, so descriptor errors and rule breaks come back together in a single
 * list. One well-formed pack must yield no problems, and each parameterised broken descriptor must
 * yield its one expected message. Duplicate-name handling and setCount are tested directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "art/PackRules.h"

namespace {

using namespace datagen::art;

// A 32 x 16 pack image: the left half opaque grey with one key-colour pixel at (0, 15), the
// right half transparent.
Surface packImage() {
  // Every call paints a new surface, so no case can see pixels left over from another.
  Surface s = newSurface(32, 16);
  paintOn(s.get(), [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_rectangle(cr, 0, 0, 16, 16);
    cairo_fill(cr);
    // Frame "o" at 0,8 8x8 spans x 0..7 and y 8..15, so it covers this pixel at (0, 15); that is
    // how the key-colour case is hit.
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_rectangle(cr, 0, 15, 1, 1);
    cairo_fill(cr);
  });
  return s;
}

// The messages below show what these rules demand. The set "s" must have at least 2 and at most 3
// frames. "o" must have no transparent or key-colour pixel.
const std::vector<FrameRule> kRules = {single("a"), frameSet("s", 2, 3), single("o", true)};

struct BrokenPack {
  const char* name;
  const char* descriptor;
  const char* problem;  // a part of the one expected message
};

// gtest prints this case name in test output instead of the struct's raw bytes.
void PrintTo(const BrokenPack& c, std::ostream* os) { *os << c.name; }

// Parse errors carry the file name "p.txt", and rule breaks carry the pack name "p".
std::vector<std::string> check(const std::string& descriptor) {
  datagen::Report report;
  Surface image = packImage();
  const FrameMap frames = parseDescriptor("p.txt", descriptor, report);
  checkPack("p", frames, image.get(), kRules, report);
  return report.problems();
}

TEST(ArtPackRules, AWellFormedPackPasses) {
  // "o" at 1,0 8x8 covers x 1..8 and y 0..7, which is all grey and above the key pixel on row 15.
  // s0 and s1 give the set its minimum of 2.
  EXPECT_EQ(check("a;16;0;4;4\ns0;20;0;4;4\ns1;24;0;4;4\no;1;0;8;8"), std::vector<std::string>{});
}

class BrokenPacks : public ::testing::TestWithParam<BrokenPack> {};

TEST_P(BrokenPacks, AreRejectedNamingFrameAndRule) {
  const auto problems = check(GetParam().descriptor);
  // An exact match is required, but other problems may be reported beside it.
  EXPECT_TRUE(std::ranges::any_of(problems, [&](const std::string& p) { return p == GetParam().problem; }))
      << "expected: " << GetParam().problem << "\ngot:\n" << ::testing::PrintToString(problems);
}

// Worked bounds: 30+4 = 34 is over the width of 32, and 14+4 = 18 is over the height of 16. For
// "o" at 12,0 the first transparent column is x = 16, which is 4 inside the frame, so the message
// reads 4,0. Without s0 the set count is 0, because counting starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, BrokenPacks,
    ::testing::Values(
        BrokenPack{"FrameOutsideThePack", "a;30;0;4;4\ns0;20;0;4;4\ns1;24;0;4;4\no;1;0;8;8",
                   "p: a: frame 30,0 4x4 lies outside the pack image 32x16"},
        BrokenPack{"FrameBelowThePack", "a;16;14;4;4\ns0;20;0;4;4\ns1;24;0;4;4\no;1;0;8;8",
                   "p: a: frame 16,14 4x4 lies outside the pack image 32x16"},
        BrokenPack{"RequiredFrameMissing", "s0;20;0;4;4\ns1;24;0;4;4\no;1;0;8;8", "p: a: required frame missing"},
        BrokenPack{"SetWithAGap", "a;16;0;4;4\ns0;20;0;4;4\ns2;24;0;4;4\no;1;0;8;8",
                   "p: s2: set s is not contiguous from 0"},
        BrokenPack{"SetTooShort", "a;16;0;4;4\ns0;20;0;4;4\no;1;0;8;8",
                   "p: s0..: set holds 1 frames, needs at least 2"},
        BrokenPack{"SetWithoutFrameZero", "a;16;0;4;4\ns1;20;0;4;4\ns2;24;0;4;4\no;1;0;8;8",
                   "p: s0..: set holds 0 frames, needs at least 2"},
        BrokenPack{"SetTooLong", "a;16;0;4;4\ns0;16;4;4;4\ns1;20;0;4;4\ns2;24;0;4;4\ns3;28;0;4;4\no;1;0;8;8",
                   "p: s0..: set holds 4 frames, at most 3 allowed"},
        BrokenPack{"EmptyLine", "a;16;0;4;4\n\ns0;20;0;4;4\ns1;24;0;4;4\no;1;0;8;8",
                   "p.txt: line 2: empty line (fails the whole pack)"},
        BrokenPack{"TooFewFields", "a;16;0;4\ns0;20;0;4;4\ns1;24;0;4;4\no;1;0;8;8", "p.txt: line 1: not name;x;y;w;h"},
        BrokenPack{"BlankInAName", "a;16;0;4;4\ns0;20;0;4;4\ns1;24;0;4;4\no;1;0;8;8\nb c;0;0;1;1",
                   "p.txt: b c: name or numbers hold a blank or a non-ASCII byte"},
        BrokenPack{"OpaqueFrameWithTransparency", "a;16;0;4;4\ns0;20;0;4;4\ns1;24;0;4;4\no;12;0;8;8",
                   "p: o: drawn opaque but has a transparent pixel at 4,0"},
        BrokenPack{"OpaqueFrameWithKeyColour", "a;16;0;4;4\ns0;20;0;4;4\ns1;24;0;4;4\no;0;8;8;8",
                   "p: o: drawn opaque but has a key-colour pixel"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both lines name "a", and the second one replaces the first: one entry remains, with x = 2 and h
// = 5.
TEST(ArtPackRules, LaterDuplicateNamesWinAsInTheGame) {
  datagen::Report report;
  const FrameMap frames = parseDescriptor("p.txt", "a;0;0;1;1\na;2;3;4;5", report);
  ASSERT_EQ(frames.count("a"), 1u);
  EXPECT_EQ(frames.at("a").x, 2);
  EXPECT_EQ(frames.at("a").h, 5);
}

// s0 and s1 are counted, and the missing s2 ends the count, so s3 and s10 are ignored. No t0 gives
// 0.
TEST(ArtPackRules, SetCountStopsAtTheFirstGap) {
  const FrameMap frames = {{"s0", {}}, {"s1", {}}, {"s3", {}}, {"s10", {}}};
  EXPECT_EQ(setCount(frames, "s"), 2);
  EXPECT_EQ(setCount(frames, "t"), 0);
}

}  // namespace
