// Rules a language table and a help page must follow for the game to show them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DataSet.h"
#include "texts/TextTable.h"

namespace datagen {

struct LanguageTable {
  std::string source;  // named in the report
  TextTable table;
};

// An int as the game reads one: decimal, or hexadecimal after a lower-case "0x".
std::optional<long> parseGameInt(std::string_view text);

// Keys, list lengths, menu item syntax and fixed values of one language; no small sharp s
// among capitals. ownName is the
// language's name in "lang.dat", which its main menu must show.
void checkLanguageTable(const LanguageTable& language, const std::string& ownName, Report& report);
// Every language holds the same keys and the same number of items in every list.
void checkLanguagesAgree(const std::vector<LanguageTable>& languages, Report& report);

// The help picture numbers a help page places, in order; nothing for a malformed "_img" word.
std::vector<std::optional<int>> helpPictures(const std::vector<std::string>& paragraphs);
// The largest help picture number; one more exists only with the optional "info" picture.
inline constexpr int kLastHelpPicture = 28;
// Picture words must be well formed: the game does not guard against others. No small sharp s
// among capitals.
void checkHelpPage(const std::string& source, const std::vector<std::string>& paragraphs,
                   Report& report);

}  // namespace datagen
