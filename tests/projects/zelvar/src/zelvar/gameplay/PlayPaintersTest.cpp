// The play painters and the background creatures on a pack made in the test: what the
// painters advance as they draw, and what they leave out when its picture is missing.
#include <gtest/gtest.h>

#include <algorithm>

#include "FlowFixture.h"
#include "SyntheticPlayPack.h"
#include "zelvar/gameplay/BonusKind.h"
#include "zelvar/gameplay/PlayMath.h"
#include "zelvar/gameplay/PlayPainters.h"

namespace zelvar::test {
namespace {

// The pack is loaded after the base SetUp mounts the archive, because it is written into that
// archive's folder. The 240 x 320 image is only a paint target.
class PlayPaintersTest : public FlowFixture {
 protected:
  void SetUp() override {
    addSyntheticPackImages(m_extraEntries);
    FlowFixture::SetUp();
    // Longer sets where a counter's wrap shows: the ghost ball, the "_g" capsule, the flame.
    std::map<std::string, int> pack = fullPack();
    // These three-frame sets give the ghost ball, the fire capsule and the rocket flame a counter
    // that wraps after frame 2.
    pack["ball1"] = pack["bonus_g"] = pack["track"] = 3;
    loadSyntheticPack(m_archive.folder(), pack);
    m_image = DImage::createImage(240, 320);
  }
  DPtr<DGraphics> graphics() { return m_image->getGraphics(); }
  DPtr<DImage> m_image;
};

TEST_F(PlayPaintersTest, ARocketSpeedsUpOncePerPaintedFrameToTheTopBallSpeed) {
  // Index ordinaryBallCount() is the first pool slot past the ordinary balls, where a rocket goes.
  DPtr<ItemBall> shot = startBall(ordinaryBallCount(), 5 * kOne, 5 * kOne, 270);
  shot->projectile = true;
  const int32_t top = Game::s_ballSpeeds[Game::s_ballSpeeds->length - 1];
  std::vector<int32_t> distances;
  for (int32_t i = 0; i < 10; ++i) {
    paintBalls(graphics(), 0);
    distances.push_back(shot->ownMoveDistance);
  }
  EXPECT_EQ(top, 0x7800);
  // The first three paints add one each. The next five multiply by eight (3, 24, 192 ...). From
  // the ninth paint on, the distance is the top entry of s_ballSpeeds, 0x7800.
  EXPECT_EQ(distances,
            (std::vector<int32_t>{1, 2, 3, 24, 192, 1536, 12288, 98304, top, top}));
}

TEST_F(PlayPaintersTest, ARocketAtSpeedShowsItsSecondFrameAndCyclesItsOwnFlame) {
  DPtr<ItemBall> first = startBall(ordinaryBallCount(), 5 * kOne, 5 * kOne, 270);
  first->projectile = true;
  DPtr<ItemBall> second = startBall(ordinaryBallCount() + 1, 3 * kOne, 5 * kOne, 270);
  // Frame and flame of the first rocket after each paint; it reaches speed on the ninth.
  struct After {
    int32_t paints;
    int32_t frame;
    int32_t flame;
  };
  // The frame is 1 until speed is reached on the ninth paint, and 0 from then on. From there the
  // flame steps 1, 2, 0, 1 through the three-frame track set.
  const After table[] = {{1, 1, 0}, {8, 1, 0}, {9, 0, 1}, {10, 0, 2}, {11, 0, 0}, {12, 0, 1}};
  int32_t painted = 0;
  for (const After& after : table) {
    for (; painted < after.paints; ++painted) paintBalls(graphics(), 0);
    SCOPED_TRACE(after.paints);
    EXPECT_EQ(first->frame, after.frame) << "frame 1 drawn at speed, then the next one";
    EXPECT_EQ(first->flameFrame, after.flame);
  }
  second->projectile = true;
  for (int32_t i = 0; i < 9; ++i) paintBalls(graphics(), 0);
  // The second rocket keeps its own flame count: nine paints bring it to speed with flame 1. The
  // first has moved on to (1 + 9) % 3.
  EXPECT_EQ(second->flameFrame, 1) << "a later rocket starts its flame from the first frame";
  EXPECT_EQ(first->flameFrame, (1 + 9) % 3);
  // Re-initialising the pool entry restarts both its frame and its flame.
  first->init(5 * kOne, 5 * kOne, 270);
  EXPECT_EQ(first->frame, 0);
  EXPECT_EQ(first->flameFrame, 0);
}

TEST_F(PlayPaintersTest, EachBallAndCapsuleAnimatesOnItsOwnCounterFromItsFirstFrame) {
  DPtr<ItemBall> ghost = startBall(0, 5 * kOne, 3 * kOne, 270);
  ghost->ghost = true;
  DPtr<ItemBonus> capsule = Game::s_bonuses[0];
  capsule->init(5 * kOne, 3 * kOne, 90, 0, kBonusFire);
  auto paint = [&] {
    paintBalls(graphics(), 0);
    paintCapsules(graphics(), 0);
  };
  paint();
  paint();
  // Both three-frame sets reach frame 2 after two paints.
  EXPECT_EQ(ghost->frame, 2);
  EXPECT_EQ(capsule->frame, 2);
  DPtr<ItemBall> later = startBall(1, 2 * kOne, 3 * kOne, 270);
  later->ghost = true;
  DPtr<ItemBonus> laterCapsule = Game::s_bonuses[1];
  laterCapsule->init(2 * kOne, 3 * kOne, 90, 0, kBonusIce);
  paint();
  // The next paint wraps the older two to 0. The two started a paint later each show frame 1.
  EXPECT_EQ(ghost->frame, 0) << "wrapped after the set's last frame";
  EXPECT_EQ(later->frame, 1);
  EXPECT_EQ(capsule->frame, 0);
  EXPECT_EQ(laterCapsule->frame, 1);
  // A pool entry used again starts over.
  paint();
  ASSERT_EQ(capsule->frame, 1);
  ASSERT_EQ(ghost->frame, 1);
  capsule->init(5 * kOne, 3 * kOne, 90, 0, kBonusFire);
  ghost->init(5 * kOne, 3 * kOne, 270);
  EXPECT_EQ(capsule->frame, 0);
  EXPECT_EQ(ghost->frame, 0);
}

TEST_F(PlayPaintersTest, TouchButtonsFadeFiftyPerPaintTowardTheirState) {
  PlaySeams::touchScreen = [] { return -1; };
  DPtr<TouchButton> up = Game::s_touchButtons[kTouchUp];
  struct Step {
    bool enabled, pressed;
    int32_t alpha;
  };
  // Alpha moves 50 per paint toward its target, then stops: 128 for an enabled button, 255 for a
  // pressed one. A disabled button fades down from 255 to 205.
  const Step steps[] = {{true, false, 50},  {true, false, 100}, {true, false, 128},
                        {true, false, 128}, {true, true, 178},  {true, true, 228},
                        {true, true, 255},  {false, false, 205}};
  for (const Step& s : steps) {
    up->enabled = s.enabled;
    up->pressed = s.pressed;
    paintTouchButtons(graphics());
    EXPECT_EQ(up->alpha, s.alpha);
  }
  // With the seam at 0, the painter leaves the alpha at 205.
  PlaySeams::touchScreen = [] { return 0; };
  paintTouchButtons(graphics());
  EXPECT_EQ(up->alpha, 205) << "no touch layout, no fade";
}

TEST_F(PlayPaintersTest, WallsWithoutRoomForTheOuterStripAreStillDrawn) {
  // Only the top and side strips exist, not the outer one. The test expects paintWalls to leave
  // the full 240 x 320 clip rather than the 20 x 20 clip set before it.
  PlayImages::s_wallStrips = new DObjectArrayOf<DImage>(3);
  PlayImages::s_wallStrips[0] = DImage::createImage(240, 11);
  PlayImages::s_wallStrips[1] = DImage::createImage(8, 320);
  DPtr<DGraphics> g = graphics();
  g->setClip(10, 10, 20, 20);
  paintWalls(g);
  EXPECT_EQ(g->getClipX(), 0);
  EXPECT_EQ(g->getClipWidth(), 240);
  EXPECT_EQ(g->getClipHeight(), 320);
}

TEST_F(PlayPaintersTest, ACapsuleWithoutAnIconIsDrawnAsItsBodyOnly) {
  DPtr<ItemBonus> capsule = Game::s_bonuses[0];
  // kind kBonusIconCount has no icon, so only the capsule body is drawn. After two paints the
  // one-frame body must still be on frame 0.
  capsule->init(5 * kOne, 3 * kOne, 90, 0, kBonusIconCount);
  DPtr<ItemBonus> other = Game::s_bonuses[1];
  other->init(2 * kOne, 3 * kOne, 90, 0, 0);
  paintCapsules(graphics(), 0);
  paintCapsules(graphics(), 0);
  EXPECT_EQ(capsule->frame, 0) << "a one-frame body stays on frame 0";
}

TEST_F(PlayPaintersTest, BackgroundCreaturesSpawnOnTheirTimerAndSwimAcross) {
  Game::s_bgObjectsOff = false;
  Game::s_bgObjectTimer = 1;
  Game::s_clockBonusOn = true;
  // While the clock bonus is on, the spawn timer is held at 1.
  updateBgObjects();
  EXPECT_EQ(Game::s_bgObjectTimer, 1) << "the clock holds the timer";
  Game::s_clockBonusOn = false;
  // With the clock off, this call spawns only the first creature and reloads the timer with one of
  // the listed values.
  updateBgObjects();
  DPtr<ItemBgObject> first = Game::s_bgObjects[0];
  ASSERT_TRUE(first->active);
  EXPECT_FALSE(DPtr<ItemBgObject>(Game::s_bgObjects[1])->active);
  const int32_t reloads[] = {0, 11, 23, 35, 46, 58, 70, 81, 93, 105};
  EXPECT_NE(std::find(std::begin(reloads), std::end(reloads), Game::s_bgObjectTimer),
            std::end(reloads))
      << Game::s_bgObjectTimer;
  for (int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    DPtr<ItemBgObject> object = new ItemBgObject();
    object->spawn(kind);
    EXPECT_GE(object->y, 0);
    EXPECT_LT(object->y, Game::s_panelY);
    // The speed lies between 3 * 1792 - 1791 and 4 * 1792.
    EXPECT_GE(object->speed, 3 * 1792 - 1791);
    EXPECT_LE(object->speed, 4 * 1792);
    const int32_t start = object->x;
    // Even kinds enter at the field's right edge, odd ones left of the outer wall.
    EXPECT_NEAR(pixelsOf(start), kind == 0 ? Game::s_fieldRight : Game::s_wallLeftX - 22, 1);
    const int32_t speed = object->speed;
    object->update();
    // Each update moves the creature by its speed, leftward for kind 0 and rightward for kind 1.
    EXPECT_EQ(object->x, kind == 0 ? start - speed : start + speed);
    int32_t steps = 0;
    // The 1000-step bound stops the loop if the creature never leaves. More than 60 steps shows
    // that it crossed the field, not a short stretch.
    while (object->active && steps < 1000) {
      object->update();
      ++steps;
    }
    EXPECT_FALSE(object->active) << "gone past the other side";
    EXPECT_GT(steps, 60);
  }
}

}  // namespace
}  // namespace zelvar::test
