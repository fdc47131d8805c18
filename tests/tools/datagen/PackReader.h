#pragma once
// A level pack read independently of the generator's encoder, and the source it was built from.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "DataSet.h"
#include "levels/LevelSource.h"

namespace datagen::levels {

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

// The text of data/levels/<pack>.txt in the repository.
inline std::string readPackSource(const std::string& pack) {
  std::ifstream in(std::string(DATAGEN_DATA) + "/levels/" + pack + ".txt");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace datagen::levels
