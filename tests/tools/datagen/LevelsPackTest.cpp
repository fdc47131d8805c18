/*
 * Round-trips the built level packs. buildLevels writes every pack from the repository data, and
 * each pack's source is parsed again. PackReader then walks the written bytes two blocks per
 * level, set A then set B, comparing cells and capsules grid by grid. Packs that do not play set B
 * must carry set A again in its place.
 */
#include <gtest/gtest.h>

#include "Builders.h"
#include "levels/LevelPacks.h"
#include "levels/LevelSource.h"
#include "PackReader.h"

namespace datagen::levels {
namespace {

void expectSame(const Block& source, const Decoded& decoded, const std::string& where) {
  // A failed ASSERT only leaves this helper, but it keeps the loop below within both grid lists.
  ASSERT_EQ(decoded.grids.size(), source.grids.size()) << where;
  for (std::size_t g = 0; g < source.grids.size(); ++g) {
    EXPECT_EQ(decoded.grids[g].cells, source.grids[g].cells) << where << " grid " << g;
    EXPECT_EQ(decoded.grids[g].capsules, source.grids[g].capsules) << where << " grid " << g;
  }
}

TEST(LevelsPack, BuiltPacksReadBackAsWritten) {
  DataSet data;
  Report report;
  buildLevels(Paths{DATAGEN_DATA, {}}, data, report);
  ASSERT_TRUE(report.ok()) << ::testing::PrintToString(report.problems());

  for (const auto& pack : kPacks) {
    SCOPED_TRACE(std::string(pack.entry));
    const Bytes* bytes = data.find(std::string(pack.entry));
    ASSERT_NE(bytes, nullptr);
    Report parsed;
    // The parse report is not checked here, since the build above already passed the same sources.
    const auto levels = parseLevels(readPackSource(std::string(pack.source)), "", parsed);
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevelsPerPack));

    PackReader reader(*bytes);
    for (const Level& level : levels) {
      const std::string where = "level " + std::to_string(level.number);
      const Decoded a = reader.block();
      const Decoded b = reader.block();
      expectSame(level.setA, a, where + " set A");
      // setB is only dereferenced for packs that play it.
      expectSame(pack.playsSetB ? *level.setB : level.setA, b, where + " set B");
      EXPECT_GE(a.grids.size(), 1u);
    }
    // No bytes may remain after the last level's two blocks.
    EXPECT_TRUE(reader.atEnd());
  }
}

}  // namespace
}  // namespace datagen::levels
