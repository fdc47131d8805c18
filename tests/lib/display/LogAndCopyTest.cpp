/*
 * Tests the display library's log writer and its low-level copy routines. The log must start fresh
 * with its first line and again after a process-state reset, and it must cut long lines. blockCopy
 * must write exactly the asked-for bytes at every alignment. Each rotating tile routine, selected
 * for two processor ids, must match a per-pixel formula. The changed-word copies must write only
 * the words that differ from the previous frame.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "CopyRoutines.h"
#include "Log.h"
#include "display/ProcessState.h"
#include "lib/display/LibraryScope.h"

namespace {

// 3000 x's are cut to 999 characters plus a newline, so the file is 8 + 999 + 1 = 1008 bytes.
// After resetProcessState, the next line begins the file anew.
TEST(LogTest, FirstLineStartsTheFileAndLongLinesAreCut) {
  LibraryScope scope(DeviceProfile{});
  display::logLine("first %d", 1);
  display::logLine("%s", std::string(3000, 'x').c_str());
  std::string text = scope.log();
  EXPECT_EQ(text.substr(0, 8), "first 1\n");
  EXPECT_EQ(text.size(), 8u + 999u + 1u);
  display::resetProcessState();
  display::logLine("anew");
  EXPECT_EQ(scope.log(), "anew\n");
}

TEST(CopyRoutinesTest, BlockCopyMovesExactlyTheBytesAtEveryAlignment) {
  // The source values wrap at 256 because the elements are bytes. The sizes leave room for the
  // largest case, offset 31 + 600 bytes.
  std::vector<uint8_t> source(700), target(760);
  std::iota(source.begin(), source.end(), 0);
  for (size_t from : {0u, 1u, 2u, 3u})
    for (size_t to : {0u, 1u, 2u, 3u, 31u})
      for (size_t bytes : {0u, 1u, 4u, 5u, 33u, 128u, 129u, 600u}) {
        std::fill(target.begin(), target.end(), 0xEE);
        display::blockCopy(target.data() + to, source.data() + from, bytes);
        for (size_t i = 0; i < target.size(); ++i) {
          // Bytes outside the copied range must keep 0xEE, so writing too much or too little both
          // fail.
          bool inside = i >= to && i < to + bytes;
          ASSERT_EQ(target[i], inside ? source[from + i - to] : 0xEE) << from << " " << to << " " << bytes;
        }
      }
}

// Each tile routine against the pixel-by-pixel turn, for both processor kinds.
TEST(CopyRoutinesTest, TileRoutinesTurnOneTile) {
  constexpr int kSide = display::kTileSide;
  // Pitches are in bytes: rows of 40 and 24 pixels of 2 bytes each.
  constexpr int kSourcePitch = 40 * 2, kTargetPitch = 24 * 2;
  // Each processor id gets its own LibraryScope, and tileRoutines is read inside it.
  for (DWORD processor : {0x41129200u, 0x69052D06u}) {
    DeviceProfile profile;
    profile.libraries.insert(u"coredll.dll");
    profile.display.processorId = processor;
    LibraryScope scope(profile);
    std::vector<uint16_t> source(40 * 40);
    std::iota(source.begin(), source.end(), 1);
    auto at = [&](int x, int y) { return source[y * 40 + x]; };
    const display::TileRoutines& routines = display::tileRoutines();
    struct Case {
      display::TileRoutine routine;
      int startX;
      int startY;
      int stepRightX, stepRightY, stepDownX, stepDownY;
    };
    // The source pixel for target (i, j) is start + i * right + j * down.
    const Case cases[] = {{routines.quarter, 2, 30, 0, -1, 1, 0},
                          {routines.half, 30, 30, -1, 0, 0, -1},
                          {routines.threeQuarter, 30, 2, 0, 1, -1, 0}};
    for (const Case& test : cases) {
      std::vector<uint16_t> target(24 * 20, 0xEEEE);
      test.routine(reinterpret_cast<uint8_t*>(target.data()),
                   reinterpret_cast<const uint8_t*>(&source[test.startY * 40 + test.startX]),
                   kSourcePitch, kTargetPitch);
      for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 24; ++i) {
          uint16_t expected = i < kSide && j < kSide
                                  ? at(test.startX + i * test.stepRightX + j * test.stepDownX,
                                       test.startY + i * test.stepRightY + j * test.stepDownY)
                                  : 0xEEEE;
          ASSERT_EQ(target[j * 24 + i], expected) << i << "," << j;
        }
    }
  }
}

TEST(CopyRoutinesTest, ChangedWordsCopyOnlyWhatDiffers) {
  // frame and previous differ only at words 3 and 20. With one block, only word 3 is written;
  // equal words are not written.
  std::vector<uint32_t> frame(32, 7), previous(32, 7), target(32, 0);
  frame[3] = 9;
  frame[20] = 11;
  display::copyChangedWords(reinterpret_cast<uint8_t*>(target.data()),
                            reinterpret_cast<const uint8_t*>(frame.data()),
                            reinterpret_cast<const uint8_t*>(previous.data()), 1);
  EXPECT_EQ(target[3], 9u);
  EXPECT_EQ(target[20], 0u);  // past the one block asked for
  EXPECT_EQ(std::count(target.begin(), target.end(), 0u), 31);
  // With two blocks, word 20 is reached too, and the keeping variant also updates previous until
  // it equals frame.
  display::copyChangedWordsKeeping(reinterpret_cast<uint8_t*>(target.data()),
                                   reinterpret_cast<const uint8_t*>(frame.data()),
                                   reinterpret_cast<uint8_t*>(previous.data()), 2);
  EXPECT_EQ(target[20], 11u);
  EXPECT_EQ(previous, frame);
}

}  // namespace
