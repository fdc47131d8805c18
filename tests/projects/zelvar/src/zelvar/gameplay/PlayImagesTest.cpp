// The play images from a pack made here: every frame play draws, with the fewest frames each
// set may have; the load names the frame a pack lacks.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "SyntheticPlayPack.h"
#include "common/lang/DExceptionBase.h"
#include "support/Narrow.h"
#include "zelvar/application/AppState.h"
#include "zelvar/gameplay/PlayLayout.h"

namespace zelvar::test {
namespace {

// The synthetic images are added to m_extraEntries before the base SetUp mounts the archive. Each
// repaint during a load records the load step and checks the state the load runs under.
class PlayImagesTest : public FlowFixture {
 protected:
  void SetUp() override {
    addSyntheticPackImages(m_extraEntries);
    FlowFixture::SetUp();
    // The load must show STATE_BOOT with loadingImages set while it repaints, even when a test set
    // STATE_PLAYING before the load. The tests then expect STATE_PLAYING back.
    PlaySeams::repaintNow = [] {
      s_progress.push_back(Game::s_loadStep);
      EXPECT_EQ(Game::s_appState, STATE_BOOT);
      EXPECT_TRUE(Game::s_loadingImages);
    };
  }
  void TearDown() override {
    s_progress.clear();
    FlowFixture::TearDown();
  }

  void load(const std::map<std::string, int>& frames) {
    loadSyntheticPack(m_archive.folder(), frames);
  }

  // This is static because the seam lambda captures nothing.
  static inline std::vector<int32_t> s_progress;
};

TEST_F(PlayImagesTest, AFullPackFillsEveryStaticUnderTheProgressBar) {
  Game::s_appState = STATE_PLAYING;
  load(fullPack());
  // A full pack repaints once per load step, 0 to 6. Afterwards the state is restored,
  // loadingImages is cleared and playImagesLoaded is set.
  EXPECT_EQ(s_progress, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Game::s_appState, STATE_PLAYING);
  EXPECT_FALSE(Game::s_loadingImages);
  EXPECT_TRUE(Game::s_playImagesLoaded);
  EXPECT_EQ(Game::s_bgObjectFrames->length, 10);
  EXPECT_EQ(Game::s_ballFrames->length, 7);
  EXPECT_EQ(DPtr<FrameSet>(Game::s_ballFrames[kBallRocket])->length, 2);
  EXPECT_EQ(Game::s_paddleFrames->length, 3);
  EXPECT_EQ(Game::s_bonusImages->length, 15);
  EXPECT_EQ(Game::s_teleportFxFrames->length, 1);
  EXPECT_FALSE(Game::s_antennaImage) << "optional";
  EXPECT_FALSE(PlayImages::s_netImage) << "optional";
  // These are the expected capsule classes of the 15 bonus kinds in kind order.
  const int32_t classes[] = {0, 2, 2, 1, 1, 1, 0, 2, 2, 2, 1, 1, 1, 2, 2};
  for (int32_t kind = 0; kind < 15; ++kind) EXPECT_EQ(Game::s_bonusClasses[kind], classes[kind]);
}

TEST_F(PlayImagesTest, TheIconsEndingPicksTheCapsule) {
  const std::pair<const char16_t*, int32_t> cases[] = {
      {u"ghost_b", 0}, {u"fire_g", 2}, {u"glue_n", 1}, {u"teleport", 1}, {u"_g", 2}, {u"b", 1}};
  // The class comes from the name's ending: "_b" gives 0, "_g" gives 2, and any other ending gives
  // 1. This includes "b" without its underscore and a name with no suffix.
  for (const auto& [name, capsule] : cases) EXPECT_EQ(capsuleClassOf(name), capsule);
}

TEST_F(PlayImagesTest, TheTouchButtonsSitAtTheScreenEdges) {
  load(fullPack());
  const int32_t expected[][4] = {{200, 140, 40, 40}, {200, 0, 40, 40}, {0, 120, 40, 40}, {0, 160, 40, 40}};
  for (int32_t i = 0; i < kTouchButtonCount; ++i) {
    DPtr<TouchButton> b = Game::s_touchButtons[i];
    EXPECT_EQ((std::vector<int32_t>{b->x, b->y, b->width, b->height}),
              (std::vector<int32_t>(expected[i], expected[i] + 4)))
        << i;
    // After a load, only the pause button starts enabled.
    EXPECT_EQ(b->enabled, i == kTouchPause);
  }
}

TEST_F(PlayImagesTest, APackThatLacksAFrameFailsTheLoadNamingIt) {
  struct Case {
    const char* set;
    int count;  // -1: drop it
    const char* named;
  };
  // A set given too few frames is named in quotes with "needs" and the count it needs. A dropped
  // set is named in quotes alone.
  const Case cases[] = {
      {"rocket", 1, "\"rocket\" needs 2"},   {"pl0ce", 2, "\"pl0ce\" needs 3"},
      {"gun_g", -1, "\"gun_g\""},             {"fx_tel", -1, "\"fx_tel\""},
      {"_fish_c", -1, "\"_fish_c\""},         {"s2-", 1, "\"s2-\" needs 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    std::map<std::string, int> frames = fullPack();
    if (c.count < 0)
      frames.erase(c.set);
    else
      frames[c.set] = c.count;
    Game::s_appState = STATE_PLAYING;
    try {
      load(frames);
      ADD_FAILURE() << "loaded";
    } catch (const tqm::lang::DExceptionBase& e) {
      EXPECT_NE(narrow(e.getMessage()).find(c.named), std::string::npos) << narrow(e.getMessage());
    }
    // A failed load must still restore the state and clear loadingImages, as a successful one
    // does.
    EXPECT_EQ(Game::s_appState, STATE_PLAYING);
    EXPECT_FALSE(Game::s_loadingImages);
  }
}

TEST_F(PlayImagesTest, LongCellAnimationsStillAdvance) {
  std::map<std::string, int> frames = fullPack();
  // bl2 to bl6 feed entries 0 to 4 of the tick table. Ticks are the fixture's steps divided by the
  // frame count, but at least 1: 12 / 13 gives 0, which becomes 1, and 16 / 2 gives 8.
  frames["bl2"] = 13;
  frames["bl3"] = 2;
  frames["bl6"] = 29;
  load(frames);
  PlayImages::s_wallStrips = nullptr;
  layoutPlayScreen(true);
  EXPECT_EQ(Game::s_animFrameTicks[0], 1) << "12 steps over 13 frames";
  EXPECT_EQ(Game::s_animFrameTicks[1], 8);
  // 28 steps over bl6's 29 frames also gives 0, which is raised to 1.
  EXPECT_EQ(Game::s_animFrameTicks[4], 1);
  EXPECT_EQ(Game::s_animFrameCounts[0], 13);
  EXPECT_EQ(Game::s_effectFrameCounts[4], 3) << "3n - n / 2 for a one-frame flash strip";
}

}  // namespace
}  // namespace zelvar::test
