/*
 * Checks language tables, each a source name with a key-to-text map. Every required key and list
 * key must be present, list items must have the counts and menu forms their rules ask for, words
 * in capitals must not hold a small sharp s, and some keys must hold fixed numbers. Every language
 * must also share its keys and list lengths with the first. Help pages are checked separately for
 * their picture words and sharp s. Every problem goes to the Report, and no check stops at the
 * first.
 */
#include "texts/LanguageRules.h"

#include <algorithm>
#include <charconv>

#include "texts/TextCodec.h"
#include "texts/TextKeys.h"

namespace datagen {

namespace {

void checkMenuItems(const std::string& source, const ListKey& rule,
                    const std::vector<std::string>& items, Report& report) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string what = std::string(rule.key) + " item " + std::to_string(i);
    const auto parts = splitList(items[i], '/');
    const bool valueSlot = std::ranges::count(rule.valueItems, static_cast<int>(i)) > 0;
    if (parts.size() > 2) report.fail(source, what, "holds more than one '/'");
    if (std::ranges::any_of(parts, [](const std::string& p) { return p.empty(); }))
      report.fail(source, what, "has an empty label");
    const bool valueItem = parts.size() == 2 && decodeUtf8(parts[1]).value_or(U"").size() == 1;
    if (valueSlot && !valueItem)
      report.fail(source, what, "must be a value item \"Label/x\"");
    if (!valueSlot && valueItem)
      report.fail(source, what, "a one-character second label makes it a value item");
  }
}

bool isCapital(char32_t c) {
  // ASCII capitals, plus code points 0xC0..0xDE other than 0xD7.
  return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

// Words written in capitals spell the sharp s "SS": the font has no capital for it, and a small
// one among capitals reads as a slip.
void checkSharpS(const std::string& source, const std::string& what, const std::string& text,
                 Report& report) {
  const std::u32string chars = decodeUtf8(text).value_or(U"");
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] != 0xDF) continue;
    // Only the immediate neighbours decide: a sharp s next to at least one capital is reported,
    // once per occurrence.
    if ((i > 0 && isCapital(chars[i - 1])) || (i + 1 < chars.size() && isCapital(chars[i + 1])))
      report.fail(source, what, "a small \"\u00DF\" among capitals: write \"SS\"");
  }
}

}  // namespace

// Accepts an optional '-', then either decimal digits or a lower-case "0x" and hex digits: "-0x10"
// gives -16. "0X10" leaves "X10" unparsed and fails, as does "-" alone.
std::optional<long> parseGameInt(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  int base = 10;
  if (text.starts_with("0x")) {
    base = 16;
    text.remove_prefix(2);
  }
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

void checkLanguageTable(const LanguageTable& language, const std::string& ownName, Report& report) {
  const auto& [source, table] = language;
  for (auto key : kLanguageKeys)
    if (!table.contains(std::string(key))) report.fail(source, std::string(key), "missing");
  // Every value is checked for a small sharp s among capitals, whatever its key.
  for (const auto& [key, value] : table) checkSharpS(source, key, value, report);
  for (const auto& rule : kListKeys) {
    const std::string key(rule.key);
    if (!table.contains(key)) {
      report.fail(source, key, "missing");
      continue;
    }
    const auto items = splitList(table.at(key));
    // A negative count in the rule allows any number of items.
    if (rule.count >= 0 && items.size() != static_cast<std::size_t>(rule.count))
      report.fail(source, key, "needs " + std::to_string(rule.count) + " items, has " +
                                   std::to_string(items.size()));
    if (rule.menu) checkMenuItems(source, rule, items, report);
  }
  if (table.contains("MENU_MAIN")) {
    const auto items = splitList(table.at("MENU_MAIN"));
    // Checked only when the menu has that many items; the first label of that item must equal
    // ownName.
    if (items.size() > kLanguageMenuItem &&
        splitList(items[kLanguageMenuItem], '/').front() != ownName)
      report.fail(source, "MENU_MAIN item 2", "must show the language's own name \"" + ownName + "\"");
  }
  if (table.contains("WORLD_NAME")) {
    const auto names = splitList(table.at("WORLD_NAME"));
    if (names.size() > kMaxLevelNames)
      report.fail(source, "WORLD_NAME", "more than " + std::to_string(kMaxLevelNames) + " levels");
    for (const auto& name : names)
      if (name.empty() || name.find('/') != std::string::npos)
        report.fail(source, "WORLD_NAME", "level name \"" + name + "\" is empty or holds '/'");
    // LEVELS_BG may hold more backgrounds than there are levels, but not fewer.
    if (table.contains("LEVELS_BG") && splitList(table.at("LEVELS_BG")).size() < names.size())
      report.fail(source, "LEVELS_BG", "needs a background for each WORLD_NAME level");
  }
  if (table.contains("LEVELS_BG"))
    for (const auto& theme : splitList(table.at("LEVELS_BG")))
      if (theme.empty() || !std::ranges::all_of(theme, [](char c) { return c >= 'a' && c <= 'z'; }))
        report.fail(source, "LEVELS_BG", "theme \"" + theme + "\" is not lower-case letters");
  // Each of these keys, when present, must parse to exactly this value; an unparsable value
  // compares unequal and is reported too. Both tick keys must equal kProcessTick.
  const std::pair<const char*, long> fixedValues[] = {
      {"GAME_PROCESS_TICK", kProcessTick}, {"GAME_DRAW_TICK", kProcessTick}, {"DFVAL", 0},
      {"REDRAW_INFO", 1}};
  for (const auto& [key, value] : fixedValues)
    if (table.contains(key) && parseGameInt(table.at(key)) != value)
      report.fail(source, key, "must be " + std::to_string(value));
  // These keys need only parse.
  for (const char* key : {"ProvColor", "LAG", "MB"})
    if (table.contains(key) && !parseGameInt(table.at(key)))
      report.fail(source, key, "not a number (hexadecimal needs a lower-case \"0x\")");
}

void checkLanguagesAgree(const std::vector<LanguageTable>& languages, Report& report) {
  // Every language is compared with the first only, in both directions for keys, so a key the
  // first lacks is reported against it once for each other language that has it.
  for (std::size_t i = 1; i < languages.size(); ++i) {
    const auto& first = languages.front();
    const auto& other = languages[i];
    for (const auto* table : {&first, &other}) {
      const auto* counterpart = table == &first ? &other : &first;
      for (const auto& entry : table->table)
        if (!counterpart->table.contains(entry.first))
          report.fail(counterpart->source, entry.first, "missing, but present in " + table->source);
    }
    // List lengths are compared only where both languages have the key; a missing key is already
    // reported above.
    for (const auto& rule : kListKeys) {
      const std::string key(rule.key);
      if (!first.table.contains(key) || !other.table.contains(key)) continue;
      const auto a = splitList(first.table.at(key)).size();
      const auto b = splitList(other.table.at(key)).size();
      if (a != b)
        report.fail(other.source, key, "has " + std::to_string(b) + " items, " + first.source +
                                           " has " + std::to_string(a));
    }
  }
}

// Each word that starts with "_img" gives one entry, in text order: its number for "_img_l_N" or
// "_img_c_N" with N in plain decimal digits, otherwise nullopt. For example, "_img_c_12" → 12,
// while "_img_l_" and "_img_x_3" → nullopt.
std::vector<std::optional<int>> helpPictures(const std::vector<std::string>& paragraphs) {
  std::vector<std::optional<int>> pictures;
  for (const auto& paragraph : paragraphs)
    for (const auto& word : splitList(paragraph, ' ')) {
      if (!word.starts_with("_img")) continue;
      std::optional<int> index;
      if (word.size() > 7 && word[4] == '_' && (word[5] == 'l' || word[5] == 'c') && word[6] == '_') {
        int n = 0;
        const auto [end, error] = std::from_chars(word.data() + 7, word.data() + word.size(), n);
        // from_chars would accept a leading '-' for int, so it is refused here.
        if (error == std::errc() && end == word.data() + word.size() && word[7] != '-') index = n;
      }
      pictures.push_back(index);
    }
  return pictures;
}

void checkHelpPage(const std::string& source, const std::vector<std::string>& paragraphs,
                   Report& report) {
  // Valid numbers run from 0 to kLastHelpPicture + 1 inclusive, and each bad word gives its own
  // report.
  for (const auto& picture : helpPictures(paragraphs))
    if (!picture || *picture < 0 || *picture > kLastHelpPicture + 1)
      report.fail(source, "_img", "picture words are _img_l_N or _img_c_N with N from 0 to " +
                                      std::to_string(kLastHelpPicture + 1));
  for (const auto& paragraph : paragraphs) checkSharpS(source, "text", paragraph, report);
}

}  // namespace datagen
