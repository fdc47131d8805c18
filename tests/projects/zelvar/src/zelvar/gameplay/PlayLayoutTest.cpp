// The playfield fitted to the generated packs of two screen families, and the playfield
// painters gated by the play state.
#include <gtest/gtest.h>

#include "PlayScreenHarness.h"
#include "zelvar/application/AppState.h"
#include "zelvar/gameplay/BonusKind.h"

#ifdef GAME_DATA
namespace zelvar::test {
namespace {

// The whole file is built only with GAME_DATA. Each test is also skipped when the generated packs
// are not at that path.
class PlayLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PlayScreenHarness::dataPresent()) GTEST_SKIP() << "no data set at " << GAME_DATA;
  }
};

TEST_F(PlayLayoutTest, ThePlayfieldFitsEachScreenFamily) {
  struct Case {
    int32_t family;  // index into kResolutionFamilies
    int32_t unit, fieldX, fieldY, fieldRight, wallLeftX, panelY;
    int32_t paddleY, radius, radiusPx, narrowPaddle;
  };
  // 240 x 320: 22-pixel cells, a 240 x 40 panel, 8-pixel side walls, 50/65/87-pixel paddles,
  // a 7-pixel ball.
  // 480 x 640: 44-pixel cells, a 480 x 70 panel, 16-pixel side walls, 101/131/175-pixel paddles,
  // a 15-pixel ball.
  const Case cases[] = {
      {0, 22, 10, 11, 230, 2, 280, 0xB8000, 0x22E8, 2, 0x25174},
      {1, 44, 20, 22, 460, 4, 570, 0xBB45D, 10426, 6, 0x25174},
  };
  for (const Case& c : cases) {
    const ResolutionFamily& family = kResolutionFamilies[c.family];
    SCOPED_TRACE(family.width);
    // Building the harness fits the layout to the family, so the statics are read straight after.
    PlayScreenHarness screen(family);
    EXPECT_EQ(Game::s_unitPx, c.unit);
    EXPECT_EQ(Game::s_fieldX, c.fieldX);
    EXPECT_EQ(Game::s_fieldY, c.fieldY);
    EXPECT_EQ(Game::s_fieldRight, c.fieldRight);
    EXPECT_EQ(Game::s_wallLeftX, c.wallLeftX);
    EXPECT_TRUE(PlayImages::s_wallStrips[2]) << "room for the outer wall";
    EXPECT_EQ(Game::s_panelX, 0);
    EXPECT_EQ(Game::s_panelY, c.panelY);
    EXPECT_EQ(Game::s_paddleY, c.paddleY);
    // The net sits 0x6666 below the paddle, and capsules fall one cell past it.
    EXPECT_EQ(Game::s_netY, c.paddleY + 0x6666);
    EXPECT_EQ(Game::s_bonusFloorY, c.paddleY + kOne);
    EXPECT_EQ(Game::s_ballRadius, c.radius);
    EXPECT_EQ(Game::s_ballRadiusPx, c.radiusPx);
    EXPECT_EQ(Game::s_ballLimitY, c.paddleY - 2 * c.radius);
    EXPECT_EQ(Game::s_ballDiameter, 2 * c.radius);
    EXPECT_EQ(Game::s_paddleWidths[0], c.narrowPaddle);
    EXPECT_EQ(Game::s_paddleWidths[1], 3 * kOne);
    EXPECT_EQ(Game::s_paddleWidths[2], 4 * kOne);
    // Four-frame block sets and a four-frame teleport flash.
    EXPECT_EQ(Game::s_animFrameTicks[0], 12 / 4);
    EXPECT_EQ(Game::s_animFrameTicks[4], 28 / 4);
    // Using 3n - n / 2 with the four-frame flash gives 12 - 2 = 10.
    EXPECT_EQ(Game::s_effectFrameCounts[4], 3 * 4 - 2);
    EXPECT_TRUE(Game::s_playLayoutDone);
  }
}

TEST_F(PlayLayoutTest, ThePlayfieldIsPaintedOnlyInTheScrollReadyAndPlayingStates) {
  PlayScreenHarness screen(kResolutionFamilies[0]);
  screen.folder().writeFile("dat/external_3.zl2",
                            levelPack({{{{"aaaaaaaaaa", "bbbb..bbbb"}, {kBonusGlue}}}}));
  Game::s_worldIndex = 3;
  PlaySeams::levelCount = [] { return 1; };
  Game::s_levelIndex = -1;
  Game::s_gameState = GS_NEW_GAME;
  GamePlay::tick();
  DPtr<DImage> image = DImage::createImage(240, 320);
  // Each call clears the picture to black, paints the game, and reports whether any pixel has a
  // non-black RGB value, ignoring alpha.
  auto paintsSomething = [&] {
    DPtr<DGraphics> g = image->getGraphics();
    g->setColor(0);
    g->fillRect(0, 0, 240, 320);
    paintGame(g);
    DPtr<DintArray> argb = new DintArray(240 * 320);
    image->getRGB(argb, 0, 240, 0, 0, 240, 320);
    for (int32_t i = 0; i < argb->length; ++i)
      if ((argb[i] & 0xFFFFFF) != 0) return true;
    return false;
  };
  EXPECT_FALSE(paintsSomething()) << "no grid started yet";
  // The first tick from GS_NEW_GAME leaves no grid to paint. The second starts the grid.
  GamePlay::tick();
  ASSERT_TRUE(Game::s_gridStarted);
  for (int32_t state = GS_READY; state <= GS_GAME_OVER; ++state) {
    Game::s_gameState = state;
    // This relies on the state constants' order: every state from GS_READY up to GS_LEVEL_START
    // paints, and every later one does not.
    EXPECT_EQ(paintsSomething(), state < GS_LEVEL_START) << state;
  }
}

}  // namespace
}  // namespace zelvar::test
#endif  // GAME_DATA
