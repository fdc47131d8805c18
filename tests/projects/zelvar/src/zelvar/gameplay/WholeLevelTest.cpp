// Whole levels played without a window on the generated data set: a small bot steers the
// paddle under the lowest falling ball through the pointer, every step is painted, and two runs
// with the same seeds must agree to the last pixel with each other and with the pinned pictures.
// Chosen frames are written as PNG files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "PlayScreenHarness.h"
#include "support/PicturePins.h"
#include "support/PngWriter.h"
#include "zelvar/application/AppState.h"
#include "zelvar/gameplay/BonusKind.h"
#include "zelvar/gameplay/Cells.h"
#include "zelvar/gameplay/PlayMath.h"

#ifdef GAME_DATA
namespace zelvar::test {
namespace {

using tqm::gamelib::ScreenCanvas;

constexpr int32_t kTickBudget = 30000;
constexpr int32_t kStepMs = 42;
constexpr int32_t kPackIndex = 7;

// Grid 0 has nothing to break: the ball leaves it over its top through the gap. Grid 1 has
// thirteen blocks to clear and an enlarge capsule.
const std::vector<GridMap> kClimbLevel = {
    {{"..........", "..........", "###....###"}, {}},
    {{"..........", "aaaa..aaaa", "....b.....", "..aa..aa.."}, {kBonusEnlarge}},
};
constexpr int32_t kClimbBlocks = 13;

// The chains: the top-left block is walled in by hard blocks and a bomb, so only the bomb's
// blast clears it; a frozen group, a sensor gate and two teleports.
const std::vector<GridMap> kChainLevel = {
    {{"..........", "....x.....", "###....###"}, {}},
    {{"aH......fT", "BH....ffff", "........x.", "T........."}, {kBonusThreeBalls}},
};
constexpr int32_t kChainBlocks = 6;

struct RunResult {
  int32_t ticks = 0;
  int32_t score = 0;
  // Of every painted frame.
  uint64_t hash = 0;
  bool climbed = false;
  bool capsuleSeen = false;
};

class WholeLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PlayScreenHarness::dataPresent()) GTEST_SKIP() << "no data set at " << GAME_DATA;
  }

  static int32_t liveCapsules() {
    int32_t n = 0;
    for (int32_t i = 0; i < Game::s_bonuses->length; ++i)
      n += DPtr<ItemBonus>(Game::s_bonuses[i])->kind >= 0 ? 1 : 0;
    return n;
  }

  // The pointer under the lowest ball on its way down (else under the paddle's centre), a few
  // seeded pixels off so the paddle's edge zones come into play, above the panel.
  static void steer(std::mt19937& offsets) {
    int32_t lowest = -1;
    for (int32_t i = 0; Game::s_balls && i < ordinaryBallCount(); ++i) {
      DPtr<ItemBall> b = Game::s_balls[i];
      if (!b->active || b->angle <= 0 || b->angle >= 180) continue;
      if (lowest < 0 || b->y > DPtr<ItemBall>(Game::s_balls[lowest])->y) lowest = i;
    }
    const int32_t target =
        lowest < 0 ? Paddle::s_pixelX + Paddle::s_pixelWidth / 2
                   : Game::s_fieldX + pixelsOf(DPtr<ItemBall>(Game::s_balls[lowest])->x +
                                               Game::s_ballRadius);
    const int32_t jitter = static_cast<int32_t>(offsets() % 17) - 8;
    ScreenCanvas::s_actionFlags.pointerPressed = true;
    ScreenCanvas::s_pointerX = ScreenCanvas::s_pointerPrevX = target + jitter;
    ScreenCanvas::s_pointerY = Game::s_panelY - 30;
  }

  // The frame as PLAY_FRAMES_DIR/<run>/<name>.png.
  static void writeFrame(const char* run, const char* name, DPtr<DImage> frame) {
    const std::filesystem::path folder = std::filesystem::path(PLAY_FRAMES_DIR) / run;
    std::filesystem::create_directories(folder);
    const int32_t w = frame->getWidth();
    const int32_t h = frame->getHeight();
    DPtr<DintArray> argb = new DintArray(w * h);
    frame->getRGB(argb, 0, w, 0, 0, w, h);
    const std::vector<uint32_t> pixels(argb->data, argb->data + w * h);
    EXPECT_TRUE(writePng((folder / (std::string(name) + ".png")).string(), w, h, pixels));
  }

  // Plays level 0 of `level` from a new game until the result page is asked for.
  static RunResult play(const std::vector<GridMap>& level, int32_t blocks, const char* framesRun) {
    PlayScreenHarness screen(kResolutionFamilies[0]);
    screen.folder().writeFile("dat/external_" + std::to_string(kPackIndex) + ".zl2",
                              levelPack({level}));
    Game::s_worldIndex = kPackIndex;
    Game::s_pointerFollow = true;
    PlaySeams::levelCount = [] { return 1; };
    Game::s_appState = STATE_PLAYING;
    Game::s_levelIndex = -1;
    Game::s_score = 0;
    Game::s_gameState = GS_NEW_GAME;
    std::mt19937 offsets(5);
    RunResult result;
    bool started = false;
    bool cleared = false;
    DPtr<DImage> frame;
    PictureHash frames;
    for (; result.ticks < kTickBudget && Game::s_appState == STATE_PLAYING; ++result.ticks) {
      screen.clock().advance(kStepMs);
      steer(offsets);
      GamePlay::tick();
      GameBGBuble::updateAll();
      frame = screen.paint();
      frames.add(screen.frameHash());
      if (!framesRun) continue;
      if (!started && Game::s_gameState == GS_PLAYING) {
        started = true;
        writeFrame(framesRun, "1-start", frame);
      }
      if (!result.climbed && Game::s_gameState == GS_SCROLL && Game::s_targetGrid == 1 &&
          Game::s_scrollB.value > Game::s_panelY / 2) {
        result.climbed = true;
        writeFrame(framesRun, "2-climb", frame);
      }
      if (!result.capsuleSeen && Game::s_bonuses && liveCapsules() > 0 &&
          DPtr<ItemBonus>(Game::s_bonuses[0])->y > 3 * kOne) {
        result.capsuleSeen = true;
        writeFrame(framesRun, "3-capsule", frame);
      }
      // The last block gone: the wait before the level ends.
      if (!cleared && Game::s_gridIndex == Game::s_gridCount - 1 && Game::s_gridExitTime != 0) {
        cleared = true;
        writeFrame(framesRun, "4-end", frame);
      }
    }
    result.score = Game::s_score;
    result.hash = frames.value();
    EXPECT_EQ(Game::s_appState, STATE_LEVEL_RESULT) << "the level ends within the budget";
    EXPECT_TRUE(Game::s_levelWon);
    EXPECT_EQ(Game::s_highestGrid, 1) << "the first grid was left over its top";
    EXPECT_TRUE(isLevelCleared());
    EXPECT_EQ(Game::s_cellsDestroyed, blocks);
    return result;
  }
};

TEST_F(WholeLevelTest, TheBotClimbsAndClearsTheLevelTheSameWayTwice) {
  const RunResult first = play(kClimbLevel, kClimbBlocks, "climb");
  EXPECT_TRUE(first.climbed);
  EXPECT_TRUE(first.capsuleSeen);
  EXPECT_GE(first.score, 10 * kClimbBlocks) << "at least 10 per block";
  const RunResult second = play(kClimbLevel, kClimbBlocks, nullptr);
  EXPECT_EQ(second.ticks, first.ticks);
  EXPECT_EQ(second.score, first.score);
  EXPECT_EQ(second.hash, first.hash);
  expectPinned("whole-level-climb", first.hash);
  std::printf("climb level: %d steps, score %d\n", first.ticks, first.score);
}

TEST_F(WholeLevelTest, BombFrozenGroupSensorAndTeleportsChainToAClearedLevel) {
  // The blasted block scores 10, the five frozen cells 3 each.
  const RunResult first = play(kChainLevel, kChainBlocks, "chains");
  EXPECT_GE(first.score, 10 + 3 * 5);
  const RunResult second = play(kChainLevel, kChainBlocks, nullptr);
  EXPECT_EQ(second.ticks, first.ticks);
  EXPECT_EQ(second.hash, first.hash);
  expectPinned("whole-level-chains", first.hash);
  std::printf("chain level: %d steps, score %d\n", first.ticks, first.score);
}

}  // namespace
}  // namespace zelvar::test
#endif  // GAME_DATA
