/*
 * Checks that the generator reports each single fault put into its data under the exact expected
 * message. BrokenSources edits one source file in a fresh DataCopy of data/ and runs only the
 * stage that reads it. OversizedPieces edits the descriptor of a built menu pack, and
 * MisnamedPacks adds one stray entry beside the level packs. Both of those run
 * validateWithBuiltData, which fills in every other entry from the build. All three suites pass
 * when expectProblem finds the message among the report's problems.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "DataCopy.h"

namespace {

// The match is whole-string equality, not a substring. On failure the full problem list is printed
// so the actual wording can be compared.
void expectProblem(const datagen::Report& report, const std::string& problem) {
  EXPECT_TRUE(std::ranges::any_of(report.problems(), [&](const std::string& p) { return p == problem; }))
      << "expected: " << problem << "\ngot:\n"
      << ::testing::PrintToString(report.problems());
}

// One fault in one source, and the problem the generator must name for it.
struct BrokenSource {
  const char* name;
  DataCopy::Stage stage;  // the stage that reads the source
  const char* file;
  // Only the first occurrence is replaced, so this text must pick out the intended spot in the
  // file.
  const char* find;
  // An empty string deletes the found text, as the PackItemMissing and LevelNameMissing cases do.
  const char* replaceWith;
  const char* problem;
};

// Makes gtest name the case in output rather than dump the pointers it holds.
void PrintTo(const BrokenSource& c, std::ostream* os) { *os << c.name; }

class BrokenSources : public ::testing::TestWithParam<BrokenSource> {};

// Each case gets its own temporary copy, and the DataCopy destructor removes it, so edits never
// reach the next case.
TEST_P(BrokenSources, AreRejectedWithTheirOwnProblem) {
  const BrokenSource& c = GetParam();
  DataCopy data;
  // The edit must come before buildStage, because the stage reads the sources from disk in the
  // copy.
  data.replace(c.file, c.find, c.replaceWith);
  // Starts empty. The stage fills it, and buildStage then adds built entries only under names the
  // stage does not itself write.
  datagen::DataSet out;
  // The stage's own report is passed into validation, so the expected problem may come from the
  // stage or from the cross-stage checks.
  expectProblem(data.buildStage(c.stage, out), c.problem);
}

// Each case makes one change. Renaming "STR_DELETE=" to "STR_DELETED=" removes the key from German
// only. Appending ";Extra" turns 9 list items into 10. Listing "fr" in lang.txt asks for a
// cfg_fr.txt that does not exist. Messages that name dat/ files come from checks on the encoded
// output, not on the source text.
INSTANTIATE_TEST_SUITE_P(
    Texts, BrokenSources,
    ::testing::Values(
        BrokenSource{"KeyMissingInOneLanguage", datagen::buildTexts,
                     "texts/cfg_de.txt", "STR_DELETE=", "STR_DELETED=",
                     "texts/cfg_de.txt: STR_DELETE: missing, but present in texts/cfg_en.txt"},
        BrokenSource{"SaveWarningMissing", datagen::buildTexts,
                     "texts/cfg_de.txt", "SAVE_WARNING=", "SAVE_WARNUNG=",
                     "texts/cfg_de.txt: SAVE_WARNING: missing"},
        BrokenSource{"ListLengthsDiffer", datagen::buildTexts,
                     "texts/cfg_de.txt", "Ebenen;Geschafft", "Ebenen;Geschafft;Extra",
                     "texts/cfg_de.txt: STR_RESULTS: has 10 items, texts/cfg_en.txt has 9"},
        BrokenSource{"CharacterOutsideTheFont", datagen::buildTexts,
                     "texts/cfg_en.txt", "STR_OK=OK", "STR_OK=OK€",
                     "dat/cfg_en.dat: STR_OK: character \"€\" is not in the font r176/font_0"},
        BrokenSource{"MenuItemCount", datagen::buildTexts,
                     "texts/cfg_en.txt", "Controls;Sound on/Sound off;Effects/-;Music/-;Pointer",
                     "Sound on/Sound off;Effects/-;Music/-;Pointer",
                     "texts/cfg_en.txt: MENU_OPTION: needs 8 items, has 7"},
        BrokenSource{"ValueItemLost", datagen::buildTexts,
                     "texts/cfg_en.txt", "English/-", "English",
                     "texts/cfg_en.txt: MENU_MAIN item 2: must be a value item \"Label/x\""},
        BrokenSource{"StrayValueItem", datagen::buildTexts,
                     "texts/cfg_en.txt", "Back\nMENU_OPTION_ACCELEROMETER",
                     "Back/x\nMENU_OPTION_ACCELEROMETER",
                     "texts/cfg_en.txt: MENU_OPTION item 7: a one-character second label makes it a value item"},
        BrokenSource{"PackItemMissing", datagen::buildTexts,
                     "texts/cfg_en.txt", "Bonus II;", "",
                     "dat/cfg_en.dat: MENU_LTYPE: needs 3 + 2 items: two sets, one per external pack, back"},
        BrokenSource{"LevelNameMissing", datagen::buildTexts,
                     "texts/cfg_en.txt", ";The abyss", "",
                     "dat/cfg_en.dat: WORLD_NAME: needs one name per level: 12"},
        BrokenSource{"TickChanged", datagen::buildTexts,
                     "texts/cfg_en.txt", "GAME_PROCESS_TICK=30", "GAME_PROCESS_TICK=10",
                     "texts/cfg_en.txt: GAME_PROCESS_TICK: must be 30"},
        BrokenSource{"UpperCaseHex", datagen::buildTexts,
                     "texts/cfg_en.txt", "ProvColor=0xFFFFFF", "ProvColor=0XFFFFFF",
                     "texts/cfg_en.txt: ProvColor: not a number (hexadecimal needs a lower-case \"0x\")"},
        BrokenSource{"BadPictureWord", datagen::buildTexts,
                     "texts/hlp_en.txt", "_img_l_1 ", "_img_l1 ",
                     "texts/hlp_en.txt: _img: picture words are _img_l_N or _img_c_N with N from 0 to 29"},
        BrokenSource{"LanguageWithoutTable", datagen::buildTexts,
                     "texts/lang.txt", "ID=en;de", "ID=en;fr",
                     "texts/cfg_fr.txt: file: missing or unreadable"},
        BrokenSource{"LabelTooWide", datagen::buildTexts,
                     "texts/cfg_en.txt", "STR_YES=Yes", "STR_YES=Yes, certainly yes",
                     "dat/cfg_en.dat: STR_YES: \"Yes, certainly yes\" is 116 px wide, over the soft key of 72 px in r240/"}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame piece of a built menu pack made larger than its place in the layout leaves it.
struct OversizedPiece {
  const char* name;
  // The name of a built entry; builtText fails the test when the build lacks it.
  const char* entry;
  const char* line;  // the piece's descriptor line as built
  // Replaces the whole of line, so it must keep the name;x;y;w;h form.
  const char* grown;
  const char* problem;
};

void PrintTo(const OversizedPiece& c, std::ostream* os) { *os << c.name; }

class OversizedPieces : public ::testing::TestWithParam<OversizedPiece> {};

TEST_P(OversizedPieces, AreRejectedWhereTheyMeetTheText) {
  const OversizedPiece& c = GetParam();
  // Starts from the descriptor exactly as built, so only the grown piece differs.
  std::string text = builtText(c.entry);
  const auto at = text.find(c.line);
  // A missing line stops this case instead of passing it without a check.
  ASSERT_NE(at, std::string::npos) << c.entry << " lacks " << c.line;
  text.replace(at, std::string(c.line).size(), c.grown);
  datagen::DataSet out;
  // Only the edited descriptor is placed in the set. Because it now differs from the build, the
  // asBuilt test in validateWithBuiltData sends the matching menu.pack.png through the key fringe
  // check as well.
  out.add(c.entry, datagen::Bytes(text.begin(), text.end()));
  expectProblem(validateWithBuiltData(out), c.problem);
}

// TitlePlate grows in height from 54 to 60, SidePiece grows in width from 28 to 36, and TiledRow
// grows in height from 6 to 31. Each growth makes its piece overlap the text area of that layout.
INSTANTIATE_TEST_SUITE_P(
    Frames, OversizedPieces,
    ::testing::Values(
        OversizedPiece{"TitlePlate", "r352/img/menu.pack.txt", "info2;0;91;196;54", "info2;0;91;196;60",
                       "r352/img/menu.pack: info2: the frame piece reaches into the text area r352/ at 800x480"},
        OversizedPiece{"SidePiece", "r240/img/menu.pack.txt", "info4;0;0;28;60", "info4;0;0;36;60",
                       "r240/img/menu.pack: info4: the frame piece reaches into the text area r240/ at 240x320"},
        OversizedPiece{"TiledRow", "r240/img/menu.pack.txt", "info1;29;159;8;6", "info1;29;159;8;31",
                       "r240/img/menu.pack: info1: the frame piece reaches into the text area r240/ at 240x320"}),
    [](const auto& info) { return std::string(info.param.name); });

// An entry beside the level packs that the game's probing of external packs would never read.
struct MisnamedPack {
  const char* name;
  const char* entry;
  const char* problem;
};

void PrintTo(const MisnamedPack& c, std::ostream* os) { *os << c.name; }

class MisnamedPacks : public ::testing::TestWithParam<MisnamedPack> {};

TEST_P(MisnamedPacks, AreRejectedWithTheirOwnProblem) {
  const MisnamedPack& c = GetParam();
  datagen::DataSet out;
  // The entry holds no bytes; the cases differ only in the entry's name.
  out.add(c.entry, {});
  expectProblem(validateWithBuiltData(out), c.problem);
}

// The expected messages show both rules. A name needs a plain decimal number with no leading zero,
// no sign and the .zl2 extension. 99999999999 is over the 32-bit int maximum of 2147483647.
// external_3 is well formed, but the message shows it is never read because the numbering before
// it has a gap.
INSTANTIATE_TEST_SUITE_P(
    Levels, MisnamedPacks,
    ::testing::Values(
        MisnamedPack{"LetterForNumber", "dat/external_x.zl2",
                     "dat/external_x.zl2: name: external packs are numbered 0, 1, ... without leading zeros"},
        MisnamedPack{"NoNumber", "dat/external_.zl2",
                     "dat/external_.zl2: name: external packs are numbered 0, 1, ... without leading zeros"},
        MisnamedPack{"LeadingZero", "dat/external_01.zl2",
                     "dat/external_01.zl2: name: external packs are numbered 0, 1, ... without leading zeros"},
        MisnamedPack{"Signed", "dat/external_-1.zl2",
                     "dat/external_-1.zl2: name: external packs are numbered 0, 1, ... without leading zeros"},
        MisnamedPack{"NumberPastInt", "dat/external_99999999999.zl2",
                     "dat/external_99999999999.zl2: name: external packs are numbered 0, 1, ... without leading zeros"},
        MisnamedPack{"OtherExtension", "dat/external_2.txt",
                     "dat/external_2.txt: name: external packs are numbered 0, 1, ... without leading zeros"},
        MisnamedPack{"AfterAGap", "dat/external_3.zl2",
                     "dat/external_3.zl2: number: external packs are read up to the first gap: this one is never found"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
