// The level stage: data/levels/<pack>.txt -> "dat/<pack>.zl2", with every rule checked and a
// per-level summary beside the preview sheets.
#include <fstream>
#include <set>
#include <sstream>

#include "Builders.h"
#include "art/PackInventory.h"
#include "LevelEncoder.h"
#include "LevelPacks.h"
#include "LevelRules.h"

namespace datagen {

namespace {

using namespace levels;

// Returns nullopt only when the file cannot be opened, so a missing pack file is reported apart
// from an empty one that parses to no levels.
std::optional<std::string> readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the played levels use, so that no cell kind or capsule goes unseen.
struct Coverage {
  std::set<std::uint8_t> kinds;
  std::set<int> capsules;

  void add(const Block& block) {
    for (const Grid& grid : block.grids) {
      // Empty cells are collected too; check skips kEmpty when it looks for unused kinds.
      for (const auto& row : grid.cells) kinds.insert(row.begin(), row.end());
      capsules.insert(grid.capsules.begin(), grid.capsules.end());
    }
  }

  void check(Report& report) const {
    for (const auto& g : kGlyphs)
      if (g.kind != kEmpty && !kinds.count(g.kind))
        report.fail("levels", std::string("cell kind '") + g.glyph + "'", "no played level uses it");
    // Capsules are indexes into kBonusIcons, so every index from 0 to its size minus one must
    // appear in some played grid.
    for (std::size_t k = 0; k < art::kBonusIcons.size(); ++k)
      if (!capsules.count(static_cast<int>(k)))
        report.fail("levels", "capsule " + art::kBonusIcons[k], "no played level uses it");
  }
};

// One preview line per played block: the pack source, level number and set letter, the title, the
// grid count, each grid's capsule icons in brackets, and then the glyphs of its non-empty kinds in
// ascending kind order, since std::set sorts them.
std::string summarize(const PackInfo& pack, const Level& level, char set, const Block& block) {
  std::set<std::uint8_t> kinds;
  std::ostringstream line;
  line << pack.source << ' ' << level.number << set << " \"" << level.title << "\": " << block.grids.size()
       << (block.grids.size() == 1 ? " grid;" : " grids;");
  for (const Grid& grid : block.grids) {
    for (const auto& row : grid.cells) kinds.insert(row.begin(), row.end());
    line << " [";
    for (std::size_t i = 0; i < grid.capsules.size(); ++i) line << (i ? " " : "") << art::kBonusIcons[grid.capsules[i]];
    line << ']';
  }
  line << " kinds ";
  for (auto kind : kinds)
    if (kind != kEmpty) line << glyphOfKind(kind);
  return line.str();
}

}  // namespace

void buildLevels(const Paths& paths, DataSet& out, Report& report) {
  Coverage coverage;
  std::ostringstream summary;
  for (const PackInfo& pack : kPacks) {
    const std::string file = "levels/" + std::string(pack.source) + ".txt";
    // Problems are counted before this pack is read, so the pack is encoded only if nothing in it,
    // parsing included, added a problem.
    const auto problemsBefore = report.problems().size();
    const auto text = readText(paths.data / file);
    if (!text) {
      report.fail(file, "file", "missing");
      continue;
    }
    const std::vector<Level> levels = parseLevels(*text, file, report);
    if (static_cast<int>(levels.size()) != kLevelsPerPack)
      report.fail(file, "levels", std::to_string(levels.size()) + " levels, needs " + std::to_string(kLevelsPerPack));

    for (const Level& level : levels) {
      const std::string where = "level " + std::to_string(level.number);
      checkBlock(level.setA, file, where + " set A", report);
      coverage.add(level.setA);
      summary << summarize(pack, level, 'A', level.setA) << '\n';
      // Three cases: a played set B must be present, and an unplayed one must be left out; a
      // missing set B in a pack that never plays it is fine.
      if (level.setB && pack.playsSetB) {
        checkBlock(*level.setB, file, where + " set B", report);
        coverage.add(*level.setB);
        summary << summarize(pack, level, 'B', *level.setB) << '\n';
      } else if (pack.playsSetB) {
        report.fail(file, where, "set B missing");
      } else if (level.setB) {
        report.fail(file, where, "set B of this pack is never played; leave it out");
      }
    }
    if (report.problems().size() == problemsBefore) out.add(std::string(pack.entry), encodePack(levels));
  }
  // Coverage is checked only after all packs, because a kind or capsule may appear in any of them.
  coverage.check(report);
  // The preview summary is written only when a preview folder was given.
  if (!paths.previews.empty()) std::ofstream(paths.previews / "levels.txt") << summary.str();
}

}  // namespace datagen
