/*
 * Drives the level rules through the whole stage and through checkBlock alone. Sources builds one
 * valid text per level for every pack, and each case breaks one thing. Sources then writes the
 * files under a temporary folder named after the test. buildLevels must report a problem
 * containing the case's message and write no entry for the pack whose file that message names.
 * LevelsReach builds single grids from glyph rows and expects checkBlock to stay silent exactly
 * when the case is marked clearable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <array>
#include <map>

#include "Builders.h"
#include "art/PackInventory.h"
#include "levels/LevelPacks.h"
#include "levels/LevelRules.h"

namespace datagen::levels {
namespace {

using ::testing::HasSubstr;

// Uses every cell kind; 16 blocks take up to 5 capsules.
const char* const kFullGrid =
    "abcdfabcdf\n"
    "aGaBaaTaaT\n"
    "xyz#H.....\n"
    "..........\n"
    "..........\n"
    "..........\n";

// A header line with the capsule names, then the rows, which must each end in a newline.
std::string grid(const std::string& capsules, const std::string& rows) { return "grid " + capsules + "\n" + rows; }

// Three capsules per level, so that five levels use all fifteen.
std::string capsulesOf(int level) {
  std::string out;
  // Level 1 takes icons 0, 1 and 2, and level 5 takes 12, 13 and 14; from level 6 the index wraps
  // back to 0. Each name is followed by a space.
  for (int i = 0; i < 3; ++i) out += art::kBonusIcons[(3 * (level - 1) + i) % 15] + " ";
  return out;
}

// Valid sources for every pack; each case breaks one thing.
struct Sources {
  // Keyed by pack source name, which is also the file name under levels/.
  std::map<std::string, std::vector<std::string>> levels;  // pack -> text of each level

  Sources() {
    for (const auto& pack : kPacks)
      for (int n = 1; n <= kLevelsPerPack; ++n)
        levels[std::string(pack.source)].push_back(
            "level " + std::to_string(n) + "\n" + (pack.playsSetB ? "set A\n" : "") + grid(capsulesOf(n), kFullGrid) +
            (pack.playsSetB ? "set B\n" + grid("", kFullGrid) : ""));
  }

  // Level n of the built-in pack gets this set A and the base set B.
  void setA(int n, const std::string& blocks) {
    // Replaces the whole text of level n, so blocks must hold every grid of set A.
    levels["levels"][n - 1] = "level " + std::to_string(n) + "\nset A\n" + blocks + "set B\n" + grid("", kFullGrid);
  }

  void write(const std::filesystem::path& data) const {
    std::filesystem::create_directories(data / "levels");
    for (const auto& [pack, texts] : levels) {
      std::ofstream out(data / "levels" / (pack + ".txt"));
      // The extra newline leaves a blank line after each level, and that line counts in reported
      // line numbers.
      for (const auto& text : texts) out << text << "\n";
    }
  }
};

class LevelsStage : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test name, emptied first so leftovers from an earlier run cannot count.
    dir_ = std::filesystem::temp_directory_path() /
           ("levels-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  Report build(const Sources& sources) {
    sources.write(dir_);
    Report report;
    // Reset so that an entry from a previous build cannot be found.
    data_ = DataSet{};
    buildLevels(Paths{dir_, {}}, data_, report);
    return report;
  }

  std::filesystem::path dir_;
  DataSet data_;
};

TEST_F(LevelsStage, ValidSourcesGiveEveryPack) {
  const Report report = build(Sources{});
  EXPECT_TRUE(report.ok()) << ::testing::PrintToString(report.problems());
  for (const auto& pack : kPacks) EXPECT_NE(data_.find(std::string(pack.entry)), nullptr) << pack.entry;
}

TEST_F(LevelsStage, BrokenSourcesAreRejectedWithTheirOwnMessage) {
  struct Case {
    const char* name;
    std::function<void(Sources&)> breakIt;
    const char* message;  // file: what: rule
  };
  // One empty row. kFullGrid + 11 skips kFullGrid's first row of ten glyphs and its newline,
  // leaving five rows.
  const std::string lower = "..........\n";
  const Case cases[] = {
      {"unreachable row 0 of a lower grid",
       [&](Sources& s) {
         s.setA(3, grid("", lower + lower + "HHHHH.HHHH\nHHHH.HHHHH\n" + lower + lower) + grid("", kFullGrid));
       },
       "levels/levels.txt: level 3 set A grid 0: row 0 cannot be reached from the bottom row"},
      {"unreachable block in the last grid",
       [&](Sources& s) { s.setA(2, grid("", "aH..aaaaaa\nHH........\n" + lower + lower + lower + lower)); },
       "levels/levels.txt: level 2 set A grid 0: the block at row 0 column 0 cannot be reached"},
      {"a row of only walls",
       [&](Sources& s) { s.setA(4, grid("", lower + "#H#H#H#H#H\n" + lower + lower + lower + lower) + grid("", kFullGrid)); },
       "levels/levels.txt: level 4 set A grid 0: row 1 is all walls"},
      {"a bad glyph",
       [&](Sources& s) { s.setA(1, grid("", std::string("aaaaqaaaaa\n") + (kFullGrid + 11))); },
       "levels/levels.txt: line 4: unknown glyph 'q'"},
      {"a row too short",
       [&](Sources& s) { s.setA(1, grid("", std::string("aaaaaaaaa\n") + (kFullGrid + 11))); },
       "levels/levels.txt: line 4: row has 9 glyphs, needs 10"},
      {"five rows", [&](Sources& s) { s.setA(1, grid("", kFullGrid + 11)); },
       "levels/levels.txt: line 3: grid has 5 rows, needs 6"},
      {"seven rows", [&](Sources& s) { s.setA(1, grid("", kFullGrid + lower)); },
       "levels/levels.txt: line 3: grid has 7 rows, needs 6"},
      {"a lone teleport",
       [&](Sources& s) { s.setA(5, grid("", "aaaaaaaaaa\n....T.....\n" + lower + lower + lower + lower)); },
       "levels/levels.txt: level 5 set A grid 0: a single teleport has no partner"},
      {"too few blocks for the capsules",
       [&](Sources& s) { s.setA(6, grid("glue_n", "..aa......\n" + lower + lower + lower + lower + lower)); },
       "levels/levels.txt: level 6 set A grid 0: capsules: 1, blocks of kind 2..6: 2; each capsule needs 3 blocks"},
      {"an unknown capsule name", [&](Sources& s) { s.setA(1, grid("laser_g", kFullGrid)); },
       "levels/levels.txt: line 3: unknown capsule 'laser_g'"},
      {"ten grids",
       [&](Sources& s) {
         // Ten grids, one more than the nine allowed.
         std::string ten;
         for (int g = 0; g < 10; ++g) ten += grid("", kFullGrid);
         s.setA(7, ten);
       },
       "levels/levels.txt: level 7 set A: 10 grids, allowed 1..9"},
      {"a set without grids", [&](Sources& s) { s.setA(7, ""); }, "levels/levels.txt: level 7 set A: 0 grids, allowed 1..9"},
      {"nothing to clear in the last grid",
       [&](Sources& s) { s.setA(8, grid("", "..###.....\n..x.......\n" + lower + lower + lower + lower)); },
       "levels/levels.txt: level 8 set A grid 0: the last grid has no block of kind 2..6"},
      {"eleven levels", [](Sources& s) { s.levels["external_1"].pop_back(); },
       "levels/external_1.txt: levels: 11 levels, needs 12"},
      {"thirteen levels",
       [](Sources& s) { s.levels["external_0"].push_back("level 13\n" + grid("", kFullGrid)); },
       "levels/external_0.txt: levels: 13 levels, needs 12"},
      {"a level number out of sequence",
       [](Sources& s) { s.levels["external_0"][2].replace(0, 7, "level 5"); },
       "levels/external_0.txt: line 19: level number 5 where 3 comes next"},
      {"set B missing in the built-in pack",
       [](Sources& s) { s.levels["levels"][9] = "level 10\nset A\n" + grid("", kFullGrid); },
       "levels/levels.txt: level 10: set B missing"},
      {"set B in an external pack",
       [](Sources& s) { s.levels["external_1"][0] = "level 1\nset A\n" + grid("", kFullGrid) + "set B\n" + grid("", kFullGrid); },
       "levels/external_1.txt: level 1: set B of this pack is never played"},
      {"set A twice", [](Sources& s) { s.levels["levels"][0] += "set A\n" + grid("", kFullGrid); },
       "levels/levels.txt: line 18: set A given twice"},
      {"a row before any grid", [](Sources& s) { s.levels["levels"][0].insert(8, "aaaaaaaaaa\n"); },
       "levels/levels.txt: line 2: a row outside a grid"},
      {"a source missing",
       [](Sources& s) { s.levels.erase("external_0"); },
       "levels/external_0.txt: file: missing"},
      {"a cell kind no played level uses",
       [](Sources& s) {
         // Replacing every 'G' with 'a' removes that kind from every level of every pack.
         for (auto& [pack, texts] : s.levels)
           for (auto& text : texts)
             for (auto& ch : text)
               if (ch == 'G') ch = 'a';
       },
       "levels: cell kind 'G': no played level uses it"},
      {"a capsule no played level uses",
       [](Sources& s) {
         // Erases the first " gun_g", six characters, in each text; capsulesOf lists each name at
         // most once per level, so none remain.
         for (auto& [pack, texts] : s.levels)
           for (auto& text : texts)
             if (auto at = text.find(" gun_g"); at != std::string::npos) text.erase(at, 6);
       },
       "levels: capsule gun_g: no played level uses it"},
  };
  for (const auto& c : cases) {
    Sources sources;
    c.breakIt(sources);
    // write only adds files, so the folder is emptied first; otherwise an earlier case's file
    // would survive "a source missing".
    std::filesystem::remove_all(dir_);
    const Report report = build(sources);
    EXPECT_THAT(report.problems(), ::testing::Contains(HasSubstr(c.message))) << c.name;
    // The file is the message text before its first colon. Cross-pack messages begin with
    // "levels", which matches no pack's file, so they skip the check below.
    const std::string file = std::string(c.message).substr(0, std::string(c.message).find(':'));
    for (const auto& pack : kPacks) {
      if ("levels/" + std::string(pack.source) + ".txt" == file) {
        EXPECT_EQ(data_.find(std::string(pack.entry)), nullptr) << c.name << ": a broken pack is still written";
      }
    }
  }
}

// A single last grid that must be cleared, checked on its own.
std::vector<std::string> problemsOf(const std::array<const char*, kRows>& rows) {
  // A single grid is also the last grid, so it must hold a block to clear.
  Block block{{Grid{}}};
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) block.grids[0].cells[r][c] = *kindOfGlyph(rows[r][c]);
  Report report;
  // "f" and "b" only name the file and block in messages; the tests look only at whether any
  // problem appears.
  checkBlock(block, "f", "b", report);
  return report.problems();
}

TEST(LevelsReach, WallsBombsAndTeleports) {
  struct Case {
    const char* name;
    std::array<const char*, kRows> rows;
    bool clearable;
  };
  // One row of ten empty cells.
  const char* const o = "..........";
  const Case cases[] = {
      {"open field", {"aaaaaaaaaa", o, o, o, o, o}, true},
      {"a one-cell gap in a wall", {"aaaaaaaaaa", o, "HHHHH.HHHH", o, o, o}, true},
      {"a diagonal gap is no way through", {"aaaaaaaaaa", o, "HHHHH.HHHH", "HHHH.HHHHH", o, o}, false},
      {"a bomb opens the solid wall beside it", {"aa#.......", "###B......", o, o, o, o}, true},
      {"a bomb leaves hard cells", {"aaH.......", "HHHB......", o, o, o, o}, false},
      {"a blast clears a block no ball reaches", {"aH........", "HB........", o, o, o, o}, true},
      {"a chained bomb clears a block no ball reaches", {"HaH.......", "HBH.......", "HHB.......", o, o, o}, true},
      {"a bomb no ball reaches stays", {"HaH.......", "HBH.......", "HHH.......", o, o, o}, false},
      {"teleports lead into a closed room", {"aaH.......", "aTH.......", "HHH.......", o, o, ".T........"}, true},
      {"every teleport leads on",
       {"aaH....Haa", "aTH....HaT", "HHH....HHH", o, o, ".T........"}, true},
      {"a closed sensor opens when hit", {"aaaaaaaaaa", o, "HHHHxHHHHH", o, o, o}, true},
      {"growth and frozen cells are in the way, not walls", {"aaaaaaaaaa", o, "HHHGfHHHHH", o, o, o}, true},
  };
  for (const auto& c : cases) {
    const auto problems = problemsOf(c.rows);
    EXPECT_EQ(problems.empty(), c.clearable) << c.name << ": " << ::testing::PrintToString(problems);
  }
}

}  // namespace
}  // namespace datagen::levels
