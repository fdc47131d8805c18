#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Builders.h"
#include "levels/LevelPacks.h"
#include "levels/LevelSource.h"

namespace datagen::levels {
namespace {

// Reads a pack the way the game's loader does: no header, per level two blocks of a u16le
// length and a payload of G, B, 30G cell bytes and B bonus bytes.
struct Decoded {
  std::size_t length = 0;
  std::vector<Grid> grids;
};

class PackReader {
 public:
  explicit PackReader(const Bytes& bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ == bytes_.size(); }

  Decoded block() {
    Decoded out;
    out.length = byte();
    out.length |= byte() << 8;
    const std::size_t start = pos_;
    const int g = byte();
    const int b = byte();
    out.grids.resize(g);
    for (auto& grid : out.grids)
      for (auto& row : grid.cells)
        for (int c = 0; c < kColumns; c += 2) {
          const int cells = byte();
          row[c] = cells & 15;
          row[c + 1] = cells >> 4;
        }
    int current = 0;
    for (int i = 0; i < b; ++i) {
      const int codes = byte();
      if (current == g) continue;  // the loader stops reading here; the bytes still count
      for (int code : {codes & 15, codes >> 4}) {
        if (code == 0)
          ++current;
        else if (current < g)
          out.grids[current].capsules.push_back(code - 1);
        else
          ADD_FAILURE() << "capsule after the last grid";
      }
    }
    EXPECT_EQ(pos_ - start, out.length) << "declared length at offset " << start - 2;
    pos_ = start + out.length;
    return out;
  }

 private:
  int byte() {
    if (pos_ >= bytes_.size()) throw std::out_of_range("pack ends inside a block");
    return bytes_[pos_++];
  }

  const Bytes& bytes_;
  std::size_t pos_ = 0;
};

std::string readSource(const std::string& pack) {
  std::ifstream in(std::string(DATAGEN_DATA) + "/levels/" + pack + ".txt");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void expectSame(const Block& source, const Decoded& decoded, const std::string& where) {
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
    const auto levels = parseLevels(readSource(std::string(pack.source)), "", parsed);
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevelsPerPack));

    PackReader reader(*bytes);
    for (const Level& level : levels) {
      const std::string where = "level " + std::to_string(level.number);
      const Decoded a = reader.block();
      const Decoded b = reader.block();
      expectSame(level.setA, a, where + " set A");
      expectSame(pack.playsSetB ? *level.setB : level.setA, b, where + " set B");
      EXPECT_GE(a.grids.size(), 1u);
    }
    EXPECT_TRUE(reader.atEnd());
  }
}

}  // namespace
}  // namespace datagen::levels
