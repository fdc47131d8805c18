/*
 * Tests Animation::findFrame over frame tables built from integer lists: a key is looked up in the
 * table at an index, and the call either fills four values and returns true, returns false, or
 * throws a library exception. Following the cases, a table with a single entry redirects to the
 * table it names. The helpers build the nested arrays and turn each outcome, thrown code included,
 * into a Found that can be compared.
 */
#include "gamelib/Animation.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "common/lang/DExceptionBase.h"

namespace tqm::gamelib {
namespace {

using lang::DintArray;
namespace Code = lang::DExceptionCode;

// Table i of the animation holds the i-th list, copied entry by entry.
DPtr<Animation> animationOf(std::initializer_list<std::vector<int32_t>> tables) {
  DPtr<lang::DObjectArrayOf<DintArray>> frames =
      new lang::DObjectArrayOf<DintArray>(static_cast<int32_t>(tables.size()));
  int32_t i = 0;
  for (const std::vector<int32_t>& table : tables) {
    DPtr<DintArray> values = new DintArray(static_cast<int32_t>(table.size()));
    for (size_t j = 0; j < table.size(); ++j) values[static_cast<int32_t>(j)] = table[j];
    frames[i++] = values;
  }
  return new Animation(frames);
}

// Values start at -1, so outputs that findFrame never wrote stay visible.
struct Found {
  bool found;
  std::array<int32_t, 4> values;
  int32_t code;  // of what was thrown; 0: nothing
  bool operator==(const Found&) const = default;
};

// Binds the four output references to result.values, so whatever findFrame writes is kept next to
// the exception code.
Found find(Animation& animation, int32_t key, int32_t index) {
  Found result{false, {-1, -1, -1, -1}, 0};
  try {
    auto& [a, b, c, d] = result.values;
    result.found = animation.findFrame(key, index, a, b, c, d);
  } catch (const lang::DExceptionBase& e) {
    result.code = e.code;
  }
  return result;
}

TEST(AnimationTest, FindsTheFirstRecordOfAKey) {
  // 0: records; 1: a redirect to 0; 2: a redirect to the redirect; 3: empty; 4: cut short.
  DPtr<Animation> animation = animationOf(
      {{7, 1, 2, 3, 4, 8, 5, 6, 7, 8, 7, 9, 9, 9, 9}, {0}, {1}, {}, {7, 1, 2, 3, 4, 9, 1}});
  struct Case {
    int32_t key, index;
    Found result;
  };
  const std::array<int32_t, 4> untouched{-1, -1, -1, -1};
  // Table 0 holds records of five entries: a key and its four values. Key 7 sits at positions 0
  // and 10, and the first record (1 2 3 4) wins. The 9s are only ever values there, so key 9 is
  // not found. Table 4 has a whole record for 7, but 9 has a single value, so reading it runs past
  // the end.
  const Case cases[] = {
      {7, 0, {true, {1, 2, 3, 4}, 0}},
      {8, 0, {true, {5, 6, 7, 8}, 0}},
      {9, 0, {false, untouched, 0}},
      {7, 1, {true, {1, 2, 3, 4}, 0}},
      // The second redirect is read as a table of records: only its one entry can match.
      {0, 2, {false, untouched, Code::ArrayIndexOutOfBounds}},
      {1, 2, {false, untouched, 0}},
      {7, 3, {false, untouched, 0}},
      {9, 4, {false, untouched, Code::ArrayIndexOutOfBounds}},
      {7, 4, {true, {1, 2, 3, 4}, 0}},
      {7, 5, {false, untouched, 0}},
      {7, -1, {false, untouched, 0}},
  };
  for (const Case& c : cases) {
    const Found found = find(*animation, c.key, c.index);
    // A record cut short fails while its values are being read out.
    if (c.result.code != 0)
      EXPECT_EQ(found.code, c.result.code) << c.key << " in " << c.index;
    else
      EXPECT_EQ(found, c.result) << c.key << " in " << c.index;
  }
}

TEST(AnimationTest, BadRedirectsAndMissingTables) {
  // Table 0 is the single entry 5, a redirect to a table that does not exist in a set of two, so
  // the lookup throws IndexOutOfBounds.
  DPtr<Animation> animation = animationOf({{5}, {1, 1, 1, 1, 1}});
  EXPECT_EQ(find(*animation, 1, 0).code, Code::IndexOutOfBounds);
  // With no tables at all, the lookup finds nothing and throws nothing.
  DPtr<Animation> none = new Animation(nullptr);
  EXPECT_EQ(find(*none, 1, 0), (Found{false, {-1, -1, -1, -1}, 0}));
}

}  // namespace
}  // namespace tqm::gamelib
