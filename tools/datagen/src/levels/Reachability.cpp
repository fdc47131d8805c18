#include "Reachability.h"

#include <utility>

namespace datagen::levels {

namespace {

class Flood {
 public:
  explicit Flood(const GridCells& cells) : cells_(cells) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) wall_[r][c] = cells[r][c] == kSolid || cells[r][c] == kHard;
  }

  Reach run() {
    // Each blast may open new ways, so flood again until nothing changes.
    for (bool grew = true; grew;) {
      grew = false;
      for (int c = 0; c < kColumns; ++c) grew |= visit(kRows - 1, c);
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
          if (reach_.reached[r][c]) pending_.emplace_back(r, c);
      grew |= spread();
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
          if (reach_.reached[r][c] && cells_[r][c] == kBomb && !exploded_[r][c]) {
            explode(r, c);
            grew = true;
          }
    }
    return reach_;
  }

 private:
  bool visit(int r, int c) {
    if (r < 0 || r >= kRows || c < 0 || c >= kColumns || wall_[r][c] || reach_.reached[r][c]) return false;
    reach_.reached[r][c] = reach_.cleared[r][c] = true;
    pending_.emplace_back(r, c);
    return true;
  }

  bool spread() {
    bool grew = false;
    while (!pending_.empty()) {
      const auto [r, c] = pending_.back();
      pending_.pop_back();
      // Every neighbour is visited, so no short-circuit here.
      for (const auto& [dr, dc] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        grew = visit(r + dr, c + dc) || grew;
      if (cells_[r][c] == kTeleport)
        for (int tr = 0; tr < kRows; ++tr)
          for (int tc = 0; tc < kColumns; ++tc)
            if (cells_[tr][tc] == kTeleport) grew |= visit(tr, tc);
    }
    return grew;
  }

  void explode(int r, int c) {
    exploded_[r][c] = true;
    for (int nr = r - 1; nr <= r + 1; ++nr)
      for (int nc = c - 1; nc <= c + 1; ++nc) {
        if (nr < 0 || nr >= kRows || nc < 0 || nc >= kColumns) continue;
        if (cells_[nr][nc] != kHard) reach_.cleared[nr][nc] = true;
        if (cells_[nr][nc] == kSolid) wall_[nr][nc] = false;
        if (cells_[nr][nc] == kBomb && !exploded_[nr][nc]) explode(nr, nc);
      }
  }

  const GridCells& cells_;
  CellMarks wall_{};
  CellMarks exploded_{};
  Reach reach_;
  std::vector<std::pair<int, int>> pending_;
};

}  // namespace

Reach reachFromBelow(const GridCells& cells) { return Flood(cells).run(); }

}  // namespace datagen::levels
