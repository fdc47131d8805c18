/*
 * Checks the fixed tracker period table at chosen finetune and column pairs, how periodOfNote
 * indexes it, and what PeriodTables::build derives for one output rate: a step for each period and
 * the nearest note column for each period.
 */
#include <gtest/gtest.h>

#include "sound/PeriodTables.h"

namespace {

using namespace sound;

TEST(PeriodTable, HoldsTheTrackerPeriodsAndTheirExtensions) {
  struct Case {
    int finetune;
    int column;
    uint16_t period;
  };
  const Case cases[] = {{0, 0, 1712},  {0, 12, 856}, {0, 23, 453},  {0, 47, 113}, {0, 83, 13},
                        {1, 0, 1699},  {1, 1, 1604}, {1, 82, 13},   {1, 83, 12},  {7, 0, 1627},
                        {7, 1, 1536},  {8, 0, 1813}, {8, 1, 1711},  {8, 2, 1615}, {8, 12, 907},
                        {15, 0, 1724}, {15, 1, 1627}};
  for (const Case& c : cases) {
    EXPECT_EQ(kPeriodTable[c.finetune][c.column], c.period) << c.finetune << "/" << c.column;
  }
  // Note 8 * kNotes + 12 lands on finetune 8, column 12, so note numbers run finetune by finetune.
  EXPECT_EQ(periodOfNote(8 * kNotes + 12), 907u);
  EXPECT_EQ(periodOfNote(kFinetunes * kNotes + 5), kPeriodTable[15][83]);  // past the end
}

TEST(PeriodTables, StepsAndNearestNotes) {
  PeriodTables tables;
  tables.build(44100);
  EXPECT_EQ(tables.step[0], 0u);
  EXPECT_EQ(tables.step[428], 776u);  // 8363 Hz at 44100, 20.12
  // 3579545 << 12 is about 1.47e10, past 32 bits, so the expected value is worked in 64 bits.
  EXPECT_EQ(tables.step[1], ((7159090ull / 2) << 12) / 44100);  // no 32-bit overflow
  EXPECT_EQ(tables.stepAt(5000), tables.step[1712]);
  tables.build(22050);
  // Half the output rate doubles the step before truncation: 1553, not 2 * 776.
  EXPECT_EQ(tables.step[428], 1553u);

  struct Case {
    uint32_t period;
    uint16_t column;
  };
  // 440 lies between 453 (column 23) and 428 (24) nearer 428; 1664 is as near 1712 as 1616 and
  // takes the lower column.
  const Case cases[] = {{856, 12}, {440, 24}, {1664, 0}, {441, 23}, {1, 83}, {0, 83}, {1712, 0}};
  for (const Case& c : cases) EXPECT_EQ(tables.note[c.period], c.column) << c.period;
  // A period above 1712 falls back to column 0, as stepAt did above.
  EXPECT_EQ(tables.noteAt(9999), 0u);
}

}  // namespace
