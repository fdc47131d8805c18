/*
 * Parses the line-based level notation into Level values and reports notation errors with line
 * numbers. parseLevels splits the text on '\n' and feeds each numbered line to a Parser. The
 * parser acts on the first word: "level" opens a level, "set" picks set A or B, "grid" opens a
 * grid with its capsule names, and any other line that is not a comment is a grid row. The parser
 * holds pointers to the current block and grid inside the levels being built, and each keyword
 * clears or resets them before the containers grow.
 */
#include "LevelSource.h"

#include <charconv>
#include <sstream>

#include "art/PackInventory.h"

namespace datagen::levels {

std::optional<std::uint8_t> kindOfGlyph(char glyph) {
  for (const auto& g : kGlyphs)
    if (g.glyph == glyph) return g.kind;
  return std::nullopt;
}

char glyphOfKind(std::uint8_t kind) {
  for (const auto& g : kGlyphs)
    if (g.kind == kind) return g.glyph;
  // Kinds missing from kGlyphs come back as '?', which LevelRules reads as a kind without a rule.
  return '?';
}

std::optional<int> capsuleKind(std::string_view name) {
  // A capsule kind is its index in art::kBonusIcons, and the first matching name wins.
  for (std::size_t i = 0; i < art::kBonusIcons.size(); ++i)
    if (art::kBonusIcons[i] == name) return static_cast<int>(i);
  return std::nullopt;
}

namespace {

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  // For example, "  ab \r" becomes "ab".
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// What follows the first n words of a line.
std::string_view afterWords(std::string_view line, int n) {
  // For example, afterWords("level 3 The Caves", 2) skips "level", then "3", and returns "The
  // Caves".
  for (int i = 0; i < n; ++i) {
    line = trim(line);
    const auto end = line.find_first_of(" \t");
    line = end == std::string_view::npos ? std::string_view{} : line.substr(end);
  }
  return trim(line);
}

std::vector<std::string> words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Walks the source line by line; a grid stays open until the next keyword so that a missing or
// extra row is reported once, against the grid, instead of as a stray line.
class Parser {
 public:
  Parser(const std::string& file, Report& report) : file_(file), report_(report) {}

  void line(int number, std::string_view text) {
    lineNo_ = number;
    text = trim(text);
    // Blank and comment lines are dropped before splitting, so w always has at least one word.
    if (text.empty() || text.starts_with("//")) return;
    const auto w = words(text);
    if (w[0] == "level") return startLevel(w, text);
    if (w[0] == "set") return startSet(w);
    if (w[0] == "grid") return startGrid(w);
    // Any other line, including a misspelled keyword, is read as a grid row.
    row(text);
  }

  std::vector<Level> finish() {
    closeGrid();
    return std::move(levels_);
  }

 private:
  void fail(int line, const std::string& rule) { report_.fail(file_, "line " + std::to_string(line), rule); }

  void startLevel(const std::vector<std::string>& w, std::string_view text) {
    closeGrid();
    int number = 0;
    const bool numeric = w.size() > 1 && std::from_chars(w[1].data(), w[1].data() + w[1].size(), number).ec == std::errc{};
    // The stored number is the expected one rather than the written one; for example, "level 1"
    // then "level 3" reports the second line and stores it as level 2, so later numbers are not
    // reported again.
    const int expected = static_cast<int>(levels_.size()) + 1;
    if (!numeric || number != expected)
      fail(lineNo_, "level number " + (w.size() > 1 ? w[1] : std::string("missing")) + " where " +
                        std::to_string(expected) + " comes next");
    Level level;
    level.number = expected;
    level.title = std::string(afterWords(text, 2));
    levels_.push_back(std::move(level));
    // Pushing the level can move earlier levels, so block_ is reset here, just as closeGrid above
    // clears grid_.
    block_ = nullptr;
    sawA_ = sawB_ = false;
  }

  void startSet(const std::vector<std::string>& w) {
    closeGrid();
    if (!needLevel()) return;
    Level& level = levels_.back();
    // A set line must have exactly one word after "set"; anything else counts as an unnamed set.
    const std::string name = w.size() == 2 ? w[1] : "";
    if (name == "A" && !sawA_) {
      sawA_ = true;
      block_ = &level.setA;
    } else if (name == "B" && !sawB_) {
      sawB_ = true;
      block_ = &level.setB.emplace();
    } else {
      fail(lineNo_, name == "A" || name == "B" ? "set " + name + " given twice" : "a set is named A or B");
      // A repeated or misnamed set is read into a scratch block that is emptied each time and
      // never returned.
      discarded_ = {};
      block_ = &discarded_;  // its grids are still read, so that their lines are checked
    }
  }

  void startGrid(const std::vector<std::string>& w) {
    closeGrid();
    if (!needLevel()) return;
    if (!block_) {
      // A level without set lines is set A.
      sawA_ = true;
      block_ = &levels_.back().setA;
    }
    Grid grid;
    for (std::size_t i = 1; i < w.size(); ++i) {
      if (const auto kind = capsuleKind(w[i]))
        grid.capsules.push_back(*kind);
      else
        fail(lineNo_, "unknown capsule '" + w[i] + "'");
    }
    block_->grids.push_back(std::move(grid));
    // grid_ points into the block's vector; every path that pushes another grid or level calls
    // closeGrid first, which clears it.
    grid_ = &block_->grids.back();
    gridLine_ = lineNo_;
    rows_ = 0;
  }

  void row(std::string_view text) {
    if (!grid_) {
      fail(lineNo_, "a row outside a grid");
      return;
    }
    // Rows past kRows are counted but not stored, so closeGrid can report the total, such as 8
    // rows.
    if (rows_++ >= kRows) return;  // counted; reported when the grid closes
    // The text was trimmed, so spaces at either end do not count; a row of the wrong length still
    // counts toward rows_.
    if (text.size() != kColumns) {
      fail(lineNo_, "row has " + std::to_string(text.size()) + " glyphs, needs " + std::to_string(kColumns));
      return;
    }
    for (int c = 0; c < kColumns; ++c) {
      if (const auto kind = kindOfGlyph(text[c]))
        grid_->cells[rows_ - 1][c] = *kind;
      else
        fail(lineNo_, std::string("unknown glyph '") + text[c] + "'");
    }
  }

  void closeGrid() {
    // A wrong row count is reported against the grid line rather than against any row.
    if (grid_ && rows_ != kRows)
      fail(gridLine_, "grid has " + std::to_string(rows_) + " rows, needs " + std::to_string(kRows));
    grid_ = nullptr;
  }

  bool needLevel() {
    // A "set" or "grid" line before any "level" line is reported and ignored.
    if (!levels_.empty()) return true;
    fail(lineNo_, "no level line before it");
    return false;
  }

  const std::string& file_;
  Report& report_;
  std::vector<Level> levels_;
  Block discarded_;
  Block* block_ = nullptr;
  Grid* grid_ = nullptr;
  bool sawA_ = false, sawB_ = false;
  int lineNo_ = 0, gridLine_ = 0, rows_ = 0;
};

}  // namespace

std::vector<Level> parseLevels(std::string_view text, const std::string& file, Report& report) {
  Parser parser(file, report);
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    parser.line(++number, text.substr(0, end));
    // A last line without '\n' is still read, and a final '\n' adds no empty line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return parser.finish();
}

}  // namespace datagen::levels
