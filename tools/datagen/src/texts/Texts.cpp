/*
 * Builds the text data files and checks their sources, recording every problem in the report
 * instead of stopping. buildTexts reads lang.txt first, because its ID list decides which cfg_ and
 * hlp_ sources are read and its LANG list gives each language's own name. The language tables
 * collected along the way are then compared with one another, and after that the options and the
 * per-screen-size files are added. A source that decodes as valid UTF-8 is still written out even
 * when its content checks fail.
 */
#include <stdexcept>

#include "Builders.h"
#include "texts/LanguageRules.h"
#include "texts/TextCodec.h"
#include "texts/TextTable.h"
#include "zelvar/application/ResolutionClasses.h"

namespace datagen {

namespace {

constexpr const char* kLangSource = "texts/lang.txt";
constexpr const char* kOptionsSource = "texts/options.txt";

// Reads a source and records the failure instead of stopping, so one run lists every problem.
bool readSource(const Paths& paths, const std::string& name, std::vector<std::string>& lines,
                Report& report) {
  try {
    // On failure, lines keeps whatever it held before, but the false return stops callers from
    // using it.
    lines = readSourceLines(paths.data / name);
  } catch (const std::runtime_error&) {
    report.fail(name, "file", "missing or unreadable");
    return false;
  }
  for (const auto& line : lines)
    if (!decodeUtf8(line)) {
      report.fail(name, line, "not UTF-8 within the 16-bit plane");
      return false;
    }
  return true;
}

// Every line of a table source must be KEY=value: anything else would be skipped by the game.
void checkTableLines(const std::string& name, const std::vector<std::string>& lines,
                     Report& report) {
  for (const auto& line : lines) {
    // front() is safe because readSourceLines drops empty lines; "=x" fails here for its empty
    // key.
    if (line.find('=') == std::string::npos || line.front() == '=')
      report.fail(name, line, "not a KEY=value line");
    // Only a '#' at the very start of the value is caught: "A=#x" fails, but "A=x#" does not.
    if (line.starts_with("#") || line.find("=#") != std::string::npos)
      report.fail(name, line, "starts a line or value with '#', which the game reads as a directive");
  }
}

struct Languages {
  std::vector<std::string> names;  // each language's own name, as the language screen shows it
  std::vector<std::string> ids;
};

Languages buildLanguageList(const Paths& paths, DataSet& out, Report& report) {
  std::vector<std::string> lines;
  // Without a readable lang.txt no language is known, so no cfg_ or hlp_ source is read at all.
  if (!readSource(paths, kLangSource, lines, report)) return {};
  checkTableLines(kLangSource, lines, report);
  const auto table = parseTable(lines);
  const auto names = table.contains("LANG") ? splitList(table.at("LANG")) : std::vector<std::string>{};
  const auto ids = table.contains("ID") ? splitList(table.at("ID")) : std::vector<std::string>{};
  if (names.size() < 2) report.fail(kLangSource, "LANG", "needs at least two languages");
  if (ids.size() != names.size()) report.fail(kLangSource, "ID", "needs one code per LANG item");
  for (const auto& id : ids)
    if (id.empty() || id.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
      report.fail(kLangSource, "ID", "code \"" + id + "\" is not lower-case letters");
  // lang.dat is written even after the failures above, as every valid source is.
  out.add("lang.dat", encodeRecords(lines));
  return {names, ids};
}

void buildOptions(const Paths& paths, DataSet& out, Report& report) {
  std::vector<std::string> lines;
  if (!readSource(paths, kOptionsSource, lines, report)) return;
  checkTableLines(kOptionsSource, lines, report);
  const auto table = parseTable(lines);
  for (const char* key : {"SHOW_START_MESSAGE", "NO_ABOUT_URL", "APP_EXIT_BUTTON"})
    if (!table.contains(key) || !parseGameInt(table.at(key)))
      report.fail(kOptionsSource, key, "missing or not a number");
  out.add("dat/options.dat", encodeRecords(lines));
}

// One root file per supported screen size names the folder of its images.
void buildResolutions(DataSet& out) {
  for (const auto& family : zelvar::kResolutionFamilies) {
    // This is plain text, not a record file: a single PATH line per screen size, in a file named
    // by width and height.
    const std::string text = std::string("PATH=") + family.folder + "\n";
    out.add(std::to_string(family.width) + "x" + std::to_string(family.height) + ".dat",
            Bytes(text.begin(), text.end()));
  }
}

void buildLanguage(const Paths& paths, const std::string& id, const std::string& ownName,
                   std::vector<LanguageTable>& tables, DataSet& out, Report& report) {
  const std::string cfgSource = "texts/cfg_" + id + ".txt";
  std::vector<std::string> lines;
  if (readSource(paths, cfgSource, lines, report)) {
    checkTableLines(cfgSource, lines, report);
    tables.push_back({cfgSource, parseTable(lines)});
    // tables.back() is the stored copy, which checkLanguagesAgree later compares with the other
    // languages.
    checkLanguageTable(tables.back(), ownName, report);
    out.add("dat/cfg_" + id + ".dat", encodeRecords(lines));
  }
  const std::string helpSource = "texts/hlp_" + id + ".txt";
  // readSource replaces the cfg lines, so lines now holds only the help page.
  if (readSource(paths, helpSource, lines, report)) {
    checkHelpPage(helpSource, lines, report);
    out.add("dat/hlp_" + id + ".dat", encodeRecords(lines));
  }
}

}  // namespace

void buildTexts(const Paths& paths, DataSet& out, Report& report) {
  const auto [names, ids] = buildLanguageList(paths, out, report);
  std::vector<LanguageTable> tables;
  for (std::size_t i = 0; i < ids.size(); ++i)
    buildLanguage(paths, ids[i], i < names.size() ? names[i] : std::string(), tables, out, report);
  // Only languages whose cfg source could be read take part in this comparison.
  checkLanguagesAgree(tables, report);
  buildOptions(paths, out, report);
  buildResolutions(out);
}

}  // namespace datagen
