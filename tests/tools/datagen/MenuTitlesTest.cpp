// A menu item and the title of the page it opens must read the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DataCopy.h"

namespace {

// One text changed in a language table, and the problems the generator names about menu items
// and their pages' titles (none: the texts still read the same on the screen).
struct TitleCase {
  const char* name;
  const char* file;
  const char* find;
  const char* replaceWith;
  std::vector<std::string> problems;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> titleProblems(const datagen::Report& report) {
  std::vector<std::string> found;
  std::ranges::copy_if(report.problems(), std::back_inserter(found),
                       [](const std::string& p) { return p.find("opens a page titled") != std::string::npos; });
  return found;
}

class MenuTitles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(MenuTitles, ItemsReadAsThePageTheyOpen) {
  const TitleCase& c = GetParam();
  DataCopy data;
  data.replace(c.file, c.find, c.replaceWith);
  datagen::DataSet out;
  EXPECT_EQ(titleProblems(data.buildStage(datagen::buildTexts, out)), c.problems);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MenuTitles,
    ::testing::Values(
        TitleCase{"ScoresItem", "texts/cfg_de.txt", ";Bestenliste;", ";Rekorde;",
                  {"dat/cfg_de.dat: MENU_MAIN item 4: \"Rekorde\" opens a page titled \"Bestenliste\" "
                   "(STR_SCORE): both must read the same"}},
        TitleCase{"ControlsTitle", "texts/cfg_de.txt", "STR_CNTRLS=Steuerung", "STR_CNTRLS=Tasten",
                  {"dat/cfg_de.dat: MENU_OPTION item 0: \"Steuerung\" opens a page titled \"Tasten\" "
                   "(STR_CNTRLS): both must read the same",
                   "dat/cfg_de.dat: MENU_OPTION_ACCELEROMETER item 0: \"Steuerung\" opens a page titled "
                   "\"Tasten\" (STR_CNTRLS): both must read the same"}},
        TitleCase{"TiltControlsItem", "texts/cfg_en.txt", "MENU_OPTION_ACCELEROMETER=Controls;",
                  "MENU_OPTION_ACCELEROMETER=Keys;",
                  {"dat/cfg_en.dat: MENU_OPTION_ACCELEROMETER item 0: \"Keys\" opens a page titled "
                   "\"Controls\" (STR_CNTRLS): both must read the same"}},
        TitleCase{"PromptTitle", "texts/cfg_en.txt", "STR_WAP_T=Web site", "STR_WAP_T=Website",
                  {"dat/cfg_en.dat: MENU_MAIN item 7: \"Web site\" opens a page titled \"Website\" "
                   "(STR_WAP_T): both must read the same"}},
        TitleCase{"ExitPrompt", "texts/cfg_en.txt", "STR_EXIT=Exit", "STR_EXIT=Quit",
                  {"dat/cfg_en.dat: MENU_MAIN item 8: \"Exit\" opens a page titled \"Quit\" "
                   "(STR_EXIT): both must read the same"}},
        // Both are drawn in capitals, the marked letters too.
        TitleCase{"CaseOnly", "texts/cfg_de.txt", "STR_ABOUT=Über", "STR_ABOUT=üBER", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
