/*
 * Checks the 16.16 fixed-point helpers: multiplication and division with their truncation,
 * overflow and divide-by-zero results, conversion to and from int, and sine, cosine and arctangent
 * in whole degrees. The trig functions read GameScreen's sine and tangent tables through statics.
 * The fixture therefore installs fresh tables before each test and clears them afterwards, which
 * lets the last test remove one table on purpose.
 */
#include "gamelib/FixedPoint.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "common/lang/DExceptionBase.h"
#include "gamelib/GameScreen.h"

namespace tqm::gamelib {
namespace {

class FixedPointTest : public ::testing::Test {
 protected:
  // Each test gets new tables, and the destructor drops them so later suites start without any.
  FixedPointTest() {
    GameScreen::s_sinTable = newSinTable();
    GameScreen::s_tanTable = newTanTable();
  }
  ~FixedPointTest() override {
    GameScreen::s_sinTable = nullptr;
    GameScreen::s_tanTable = nullptr;
  }
};

TEST_F(FixedPointTest, ArithmeticTruncatesAsTheIntegerDefinitionsSay) {
  struct Case {
    const char* what;
    int32_t result, expected;
  };
  // 0x7FFF0000 × 2.0 gives 0xFFFE0000, which does not fit a positive int32; only the low 32 bits
  // survive, as a negative value. The exact -1/3 is -0x5555.55 units: flooring gives -0x5556,
  // while truncating toward zero would give -0x5555.
  const Case cases[] = {
      {"1.5 x 2.0", fpMul(0x18000, 0x20000), 0x30000},
      {"-0.5 x 1.0", fpMul(-0x8000, 0x10000), -0x8000},
      {"tiny negative product floors", fpMul(-1, 1), -1},
      {"product keeps its low 32 bits", fpMul(0x7FFF0000, 0x20000), static_cast<int32_t>(0xFFFE0000)},
      {"1 / 3", fpDiv(0x10000, 0x30000), 0x5555},
      {"-1 / 3: the quotient truncates, the shift floors", fpDiv(-0x10000, 0x30000), -0x5556},
      {"23 / 3 of plain ints", fpDiv(23, 3), 0x7AAAA},
      {"INT_MIN / -1 keeps the low bits", fpDiv(INT_MIN, -1), 0},
      {"positive / 0", fpDiv(5, 0), INT_MAX},
      {"negative / 0", fpDiv(-5, 0), INT_MIN},
      {"0 / 0", fpDiv(0, 0), 0},
      {"floor of -0.5", fpToInt(-0x8000), -1},
      {"floor of 1.99", fpToInt(0x1FFFF), 1},
      {"from int", fpFromInt(-3), -0x30000},
  };
  for (const Case& test : cases) EXPECT_EQ(test.result, test.expected) << test.what;
}

TEST_F(FixedPointTest, SineAndCosineFoldTheQuadrantsOntoTheTable) {
  struct Case {
    int32_t degrees, sine, cosine;
  };
  // Each result is a table entry carrying its quadrant's sign: 359 gives the negated sine of 1°
  // (-0x477) and, as its cosine, the sine of 89° (0xFFF6). Angles outside 0 to 359, such as 360
  // and -1, give 0 for both.
  const Case cases[] = {
      {0, 0, 0x10000},     {30, 0x7FFF, 0xDDB3},  {90, 0x10000, 0},     {150, 0x7FFF, -0xDDB3},
      {180, 0, -0x10000},  {210, -0x7FFF, -0xDDB3}, {270, -0x10000, 0}, {330, -0x7FFF, 0xDDB3},
      {359, -0x477, 0xFFF6}, {360, 0, 0},          {-1, 0, 0},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(fpSinDeg(test.degrees), test.sine) << test.degrees;
    EXPECT_EQ(fpCosDeg(test.degrees), test.cosine) << test.degrees;
  }
}

TEST_F(FixedPointTest, ArctangentFindsTheBracketAndGivesTheSupplementForNegatives) {
  struct Case {
    int32_t ratio, degrees;
  };
  // 0x476 lies below the 1° entry 0x477, so it still gives 0, and 0xFFFF equals the 45° entry. The
  // 90° cap 0x7FFFFFFF and INT_MIN give -1. Other negative ratios give 180 minus the angle of
  // their magnitude, so -0x10000 gives 135.
  const Case cases[] = {
      {0, 0},          {0x476, 0},      {0x477, 1},          {0xFFFF, 45},
      {0x10000, 45},   {0x10918, 46},   {0x7FFFFFFE, 89},    {0x7FFFFFFF, -1},
      {-1, 180},       {-0x10000, 135}, {INT_MIN, -1},
  };
  for (const Case& test : cases) EXPECT_EQ(fpAtanDeg(test.ratio), test.degrees) << test.ratio;
}

// The literal tables: floor(65536 f(d)) apart from the entries the game has always used.
TEST_F(FixedPointTest, TheTablesHoldTheFlooredValuesWithTheirKnownExceptions) {
  for (int32_t d = 0; d < 90; ++d) {
    const double radians = d * M_PI / 180;
    const int32_t sine = static_cast<int32_t>(std::floor(65536 * std::sin(radians)));
    const int32_t tangent = static_cast<int32_t>(std::floor(65536 * std::tan(radians)));
    // The check allows exactly the entries 21 and 63 to sit one below the floor.
    const int32_t sineOffset = d == 21 || d == 63 ? -1 : 0;
    EXPECT_EQ(GameScreen::s_sinTable->data[d], sine + sineOffset) << "sin " << d;
    EXPECT_EQ(GameScreen::s_tanTable->data[d], tangent) << "tan " << d;
  }
  // Checked directly: sin 30° is 0x7FFF, one below a half; tan 45° is 0xFFFF; entry 90 holds
  // 0x10000 for the sine and INT_MAX for the tangent.
  EXPECT_EQ(GameScreen::s_sinTable->data[30], 0x7FFF);
  EXPECT_EQ(GameScreen::s_tanTable->data[45], 0xFFFF);
  EXPECT_EQ(GameScreen::s_sinTable->data[90], 0x10000);
  EXPECT_EQ(GameScreen::s_tanTable->data[90], 0x7FFFFFFF);
  // Strictly increasing tangents, so each ratio falls between exactly one pair of neighbours.
  for (int32_t d = 0; d < 90; ++d)
    EXPECT_LT(GameScreen::s_tanTable->data[d], GameScreen::s_tanTable->data[d + 1]) << d;
}

TEST_F(FixedPointTest, TrigonometryWithoutTheTablesFailsAsANullDereference) {
  // With the sine table gone, an in-range angle dereferences null, which the library reports as
  // its NullPointer exception.
  GameScreen::s_sinTable = nullptr;
  try {
    fpSinDeg(10);
    FAIL() << "no exception";
  } catch (const lang::DExceptionBase& e) {
    EXPECT_TRUE(e.matches(lang::DExceptionCode::NullPointer));
  }
  EXPECT_EQ(fpSinDeg(400), 0) << "outside the range nothing is read";
}

}  // namespace
}  // namespace tqm::gamelib
