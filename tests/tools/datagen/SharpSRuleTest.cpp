// Text written in capitals spells the sharp s "SS": a small one among capitals is refused, in a
// language table and on a help page; in ordinary words it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/LanguageRules.h"

namespace {

// One text, put both into a language table entry and onto a help page, and whether the sharp-s
// rule must refuse it in both places.
struct SharpSCase {
  const char* text;
  bool refused;
};

// Ordinary mixed-case words must pass, and so must the last case, which already spells the
// capitals with SS.
const SharpSCase kCases[] = {
    {"Feuer, um den Ball abzuschie\xC3\x9F" "en.", false},
    {"Stra\xC3\x9F" "e", false},
    {"ABZUSCHIE\xC3\x9F" "EN", true},
    {"GR\xC3\x9F", true},
    {"\xC3\x9F" "E", true},
    {"\xC3\x84\xC3\x9F", true},
    {"ABZUSCHIESSEN", false},
};

// Keeps only the sharp-s problems, so other rules the sample texts may break cannot spoil the
// comparison.
std::vector<std::string> sharpSProblems(const datagen::Report& report) {
  std::vector<std::string> found;
  for (const std::string& problem : report.problems())
    if (problem.find("among capitals") != std::string::npos) found.push_back(problem);
  return found;
}

TEST(SharpSRule, ASmallSharpSAmongCapitalsIsRefused) {
  for (const SharpSCase& test : kCases) {
    SCOPED_TRACE(test.text);
    datagen::Report table;
    // Each check gets its own Report, so a refused text must give exactly one problem in each:
    // under the key START_MESSAGE for the table and under "text" for the help page.
    datagen::checkLanguageTable({"texts/cfg_de.txt", {{"START_MESSAGE", test.text}}}, "Deutsch",
                                table);
    datagen::Report help;
    datagen::checkHelpPage("texts/hlp_de.txt", {"_img_l_1", test.text}, help);
    const std::string rule = ": a small \"\xC3\x9F\" among capitals: write \"SS\"";
    EXPECT_EQ(sharpSProblems(table), test.refused ? std::vector<std::string>{"texts/cfg_de.txt: START_MESSAGE" + rule}
                                                  : std::vector<std::string>{});
    EXPECT_EQ(sharpSProblems(help), test.refused ? std::vector<std::string>{"texts/hlp_de.txt: text" + rule}
                                                 : std::vector<std::string>{});
  }
}

}  // namespace
