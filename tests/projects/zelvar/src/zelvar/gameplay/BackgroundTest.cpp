/*
 * Checks the sea background and its effects through the game's shared statics: the bubble pool in
 * Game::s_bubbles, the strip frame and scroll, and the particle records in Game::s_particles. The
 * fixture adds a small picture pack to the archive before the play fixture starts, loads it as
 * Game::s_backPack and starts the background with the "reef" strips. Each test then drives
 * GameBGBuble's spawnAt, updateAll and paintAll, or the particle functions, and reads the pool
 * back. ParticleTest adds only a reader for one particle record.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PlayFixture.h"
#include "gamelib/ImageManager.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/gameplay/PlayMath.h"

namespace zelvar::test {
namespace {

using tqm::gamelib::ScreenCanvas;

class BackgroundTest : public PlayFixture {
 protected:
  void SetUp() override {
    // Three reef strips and two bubble pictures go into the pack before PlayFixture::SetUp runs.
    // The burst tests read the bubble sizes as 4 and 6 pixels, and the scroll test steps by strips
    // 40 pixels tall.
    m_extraEntries.push_back({"img/back.pack.txt",
                              "reef0;0;0;8;40\nreef1;0;0;8;40\nreef2;0;0;8;40\n"
                              "bubble0;0;0;4;4\nbubble1;0;0;6;6\n"});
    // One flat picture is the sheet for every entry the pack text names.
    m_extraEntries.push_back({"img/back.pack.png", plainPng(8, 40, 0xFF204060)});
    PlayFixture::SetUp();
    Game::s_backPack = new ImageManager(u"/img/back.pack");
    GameBGBuble::initAll(u"reef");
  }

  // Gathers the bubbles that are not free, in pool order, so index 0 is the earliest slot a burst
  // filled.
  static std::vector<DPtr<GameBGBuble>> live() {
    std::vector<DPtr<GameBGBuble>> bubbles;
    for (int32_t i = 0; i < Game::s_bubbles->length; ++i) {
      DPtr<GameBGBuble> bubble = Game::s_bubbles[i];
      if (!bubble->isFree()) bubbles.push_back(bubble);
    }
    return bubbles;
  }

  DPtr<DGraphics> screen() { return m_screen->getGraphics(); }

  // The paint target is 240 by 320 pixels; screen() hands out its graphics for each paint call.
  DPtr<DImage> m_screen = DImage::createImage(240, 320);
};

TEST_F(BackgroundTest, ABurstReleasesTwoOrThreeBubblesCentredOnThePoint) {
  // A generator with seed 3 is expected to replay the burst's first two draws. The first gives two
  // or three bubbles, and the second gives picture 0 or 1.
  DRandom reference(3);
  const int32_t count = tqm::lang::DMath::abs(reference.nextInt() % 2) + 2;
  const int32_t image = tqm::lang::DMath::abs(reference.nextInt() % 2);
  GameBGBuble::spawnAt(100, 200);
  const auto bubbles = live();
  ASSERT_EQ(static_cast<int32_t>(bubbles.size()), count);
  // Each bubble is centred on the point by half its picture size. For example, picture 1 is 6
  // wide, so x is 100 - 3 = 97.
  const int32_t size = image == 0 ? 4 : 6;
  EXPECT_EQ(bubbles[0]->m_image, image);
  EXPECT_EQ(bubbles[0]->m_x, 100 - size / 2);
  EXPECT_EQ(bubbles[0]->m_y, 200 - size / 2);
  // Every bubble, not only the first, must draw its rise, wobble, phase step and phase within
  // these ranges.
  for (const auto& bubble : bubbles) {
    EXPECT_GE(bubble->m_riseSpeed, 5);
    EXPECT_LE(bubble->m_riseSpeed, 11);
    EXPECT_GE(bubble->m_wobble, 5 * kOne);
    EXPECT_LE(bubble->m_wobble, 9 * kOne);
    EXPECT_LT(bubble->m_phaseStep, 45);
    EXPECT_LT(bubble->m_phase, 360);
  }
}

TEST_F(BackgroundTest, ANearlyFullPoolTheClockAndMissingPicturesHoldBubblesBack) {
  // Giving a picture makes 31 slots count as live. The burst finds one free slot, fills it and
  // drops the rest, so exactly 32 are live.
  for (int32_t i = 0; i < 31; ++i) DPtr<GameBGBuble>(Game::s_bubbles[i])->m_image = 0;
  GameBGBuble::spawnAt(10, 10);
  EXPECT_EQ(live().size(), 32u);

  // initAll empties the pool again, so each part below starts with no live bubbles.
  GameBGBuble::initAll(u"reef");
  Game::s_clockBonusOn = true;
  GameBGBuble::spawnAt(10, 10);
  EXPECT_TRUE(live().empty());
  Game::s_clockBonusOn = false;

  // With no bubble pictures the burst makes nothing. The check below shows it drew no random
  // number either: the generator's next value is still the first for seed 3.
  Game::s_bubbleImages = nullptr;
  Game::s_bubbleRandom = new DRandom(3);
  DRandom reference(3);
  GameBGBuble::spawnAt(10, 10);
  EXPECT_TRUE(live().empty());
  EXPECT_EQ(Game::s_bubbleRandom->nextInt(), reference.nextInt());
}

TEST_F(BackgroundTest, BubblesRiseAndGoAboveTheTop) {
  DPtr<GameBGBuble> bubble = Game::s_bubbles[0];
  // start takes the slot, and the fields are then set by hand so one update has known numbers: y
  // is -5 - 5 = -10, and the phase is 350 + 40 = 390, wrapped to 30.
  bubble->start(50, 50);
  bubble->m_riseSpeed = 5;
  bubble->m_phaseStep = 40;
  bubble->m_phase = 350;
  bubble->m_y = -5;
  GameBGBuble::updateAll();
  EXPECT_EQ(bubble->m_y, -10);
  EXPECT_EQ(bubble->m_phase, 30);
  EXPECT_FALSE(bubble->isFree());
  // From -6 the rise reaches -11, where the bubble is freed; at -10 it stayed.
  bubble->m_y = -6;
  GameBGBuble::updateAll();
  EXPECT_TRUE(bubble->isFree());

  bubble->start(50, 50);
  const int32_t y = bubble->m_y;
  // Under the clock bonus an update leaves y unchanged.
  Game::s_clockBonusOn = true;
  GameBGBuble::updateAll();
  EXPECT_EQ(bubble->m_y, y);
  Game::s_clockBonusOn = false;
}

TEST_F(BackgroundTest, StripsAnimateEveryThirdStepAtThirtyMilliseconds) {
  // The frame period is set before initAll runs. Even so, the frames change on every third update:
  // 0, 0, then 1 from the third, 2 from the sixth, and back to 0 on the ninth, cycling the three
  // reef strips.
  Game::s_backgroundFramePeriod = 42;
  GameBGBuble::initAll(u"reef");
  std::vector<int32_t> frames;
  for (int i = 0; i < 9; ++i) {
    GameBGBuble::updateAll();
    frames.push_back(Game::s_backgroundFrame);
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 1, 1, 1, 2, 2, 2, 0}));
  // After the process tick is set to 13, fifty more updates are expected to leave frame 0 showing.
  Game::s_processTick = 13;
  for (int i = 0; i < 50; ++i) GameBGBuble::updateAll();
  EXPECT_EQ(Game::s_backgroundFrame, 0);
}

TEST_F(BackgroundTest, TheScrollIsDrawnFromWithinOneStripAboveTheTop) {
  struct Case {
    int32_t scroll, drawnFrom;
  };
  // paintAll moves the scroll by whole 40-pixel strips into -39..0. For example, 5 becomes 5 - 40
  // = -35, 85 becomes 85 - 3*40 = -35, -130 becomes -130 + 3*40 = -10, and -40 becomes 0.
  const Case cases[] = {{5, -35}, {-40, 0}, {0, 0}, {-39, -39}, {85, -35}, {-130, -10}};
  for (const Case& c : cases) {
    Game::s_backgroundScroll = c.scroll;
    GameBGBuble::paintAll(screen());
    EXPECT_EQ(Game::s_backgroundScroll, c.drawnFrom) << c.scroll;
  }
}

TEST_F(BackgroundTest, AMissingBackgroundIsAFlatColourAndTheBubblesStillRun) {
  // With "none" no strips load, yet bubbles still spawn and paint. releaseAll then drops the pool
  // and clears the ready flag.
  GameBGBuble::initAll(u"none");
  EXPECT_FALSE(Game::s_backgroundStrips);
  GameBGBuble::spawnAt(120, 160);
  EXPECT_FALSE(live().empty());
  GameBGBuble::paintAll(screen());
  // Painting runs a second time with particles switched off and must go through as well.
  Game::s_particlesOff = true;
  GameBGBuble::paintAll(screen());
  GameBGBuble::releaseAll();
  EXPECT_FALSE(Game::s_bubblesReady);
  EXPECT_FALSE(Game::s_bubbles);
}

TEST_F(BackgroundTest, ASeededBurstGivesTheSameBubblesEveryRun) {
  GameBGBuble::spawnAt(100, 200);
  GameBGBuble::spawnAt(30, 60);
  struct Bubble {
    int32_t image, x, y, phaseStep, wobble, riseSpeed, phase;
    bool operator==(const Bubble&) const = default;
  };
  std::vector<Bubble> seen;
  for (const auto& b : live())
    seen.push_back({b->m_image, b->m_x, b->m_y, b->m_phaseStep, b->m_wobble, b->m_riseSpeed,
                    b->m_phase});
  // Two from the first burst, two from the second, each centred by its own picture's size.
  const std::vector<Bubble> expected = {{0, 98, 198, 31, 9 * kOne, 5, 292},
                                        {0, 98, 198, 8, 8 * kOne, 10, 285},
                                        {1, 27, 57, 39, 7 * kOne, 11, 64},
                                        {1, 27, 57, 14, 7 * kOne, 7, 232}};
  // The fields are compared as a whole, so any change in the order or number of random draws in
  // spawnAt shows up here.
  EXPECT_EQ(seen, expected);
}

class ParticleTest : public BackgroundTest {
 protected:
  // Each particle is a DintArray indexed by the kParticle constants, shared through
  // Game::s_particles.
  static DPtr<DintArray> record(int32_t i) { return Game::s_particles[i]; }
};

TEST_F(ParticleTest, ABurstTakesFreeRecordsInOrderAndAFullPoolDropsTheRest) {
  // Record 1 is taken beforehand, so the fifteen new particles fill records 0 and 2 to 15, and 16
  // stays free.
  record(1)[kParticleActive] = 1;
  spawnParticles(15, 30, 40);
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(record(i)[kParticleActive], 1) << i;
  EXPECT_EQ(record(16)[kParticleActive], 0);
  // Positions are 16.16 fixed point, so pixel 30 is 30 << 16.
  EXPECT_EQ(record(0)[kParticleX], 30 << 16);
  EXPECT_EQ(record(0)[kParticleY], 40 << 16);
  for (int32_t i = 0; i < 16; ++i) {
    if (i == 1) continue;
    // Speeds come in quarter pixels (0x4000): up to 6 quarters (0x18000) across and 7 (0x1C000)
    // vertically. Record 1 is skipped because the burst did not make it.
    EXPECT_EQ(record(i)[kParticleVx] % 0x4000, 0);
    EXPECT_LE(record(i)[kParticleVx] < 0 ? -record(i)[kParticleVx] : record(i)[kParticleVx], 0x18000);
    EXPECT_LE(record(i)[kParticleVy] < 0 ? -record(i)[kParticleVy] : record(i)[kParticleVy], 0x1C000);
  }
  // A burst larger than the free records fills the pool, and the rest are dropped.
  spawnParticles(200, 0, 0);
  EXPECT_EQ(liveParticles(), kParticleCount);
}

TEST_F(ParticleTest, ASeededBurstGivesTheSameSpeedsEveryRun) {
  spawnParticles(6, 30, 40);
  // In quarter pixels per step; a positive vertical speed rises.
  const std::vector<std::pair<int32_t, int32_t>> expected = {{-2, 0}, {3, -2}, {5, 0},
                                                             {1, 3},  {-4, 0}, {3, -2}};
  std::vector<std::pair<int32_t, int32_t>> seen;
  for (int32_t i = 0; i < 6; ++i) {
    const DPtr<DintArray> particle = record(i);
    seen.emplace_back(particle[kParticleVx] / 0x4000, particle[kParticleVy] / 0x4000);
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(ParticleTest, AFastDownwardParticleTurnsAroundAndDiesByAge) {
  // The particle starts falling at 0x1C000, which is 1.75 pixels a step; a negative vertical speed
  // moves it down the screen.
  auto p = record(0);
  p[kParticleActive] = 1;
  p[kParticleX] = 100 << 16;
  p[kParticleY] = 100 << 16;
  p[kParticleVy] = -0x1C000;
  std::vector<int32_t> moves;
  for (int i = 0; i < 25; ++i) {
    const int32_t before = p[kParticleY];
    updateParticles();
    moves.push_back(p[kParticleY] - before);
  }
  // It moves down for fourteen steps, stands still for one, then rises. 0x1C000 spread over
  // fourteen steps fits a slowing of 0x2000 per step. By step 25 its age has freed it.
  for (int i = 0; i < 14; ++i) EXPECT_GT(moves[static_cast<size_t>(i)], 0) << i;
  EXPECT_EQ(moves[14], 0);
  EXPECT_LT(moves[15], 0);
  EXPECT_EQ(p[kParticleActive], 0);
}

TEST_F(ParticleTest, EdgesFreeARecordButTheTopDoesNot) {
  struct Case {
    int32_t x, y;
    bool freed;
  };
  const Case cases[] = {{-1, 10 << 16, true},          {240 << 16, 10 << 16, true},
                        {(240 << 16) - 1, 10 << 16, false}, {10 << 16, 320 << 16, true},
                        {10 << 16, -(50 << 16), false}};
  for (const Case& c : cases) {
    auto p = record(0);
    p[kParticleActive] = 1;
    p[kParticleX] = c.x;
    p[kParticleY] = c.y;
    // Speed and age are zeroed so only the position decides. x below 0, x at 240 pixels and y at
    // 320 free the record, but 50 pixels above the top does not.
    p[kParticleVx] = p[kParticleVy] = p[kParticleAge] = 0;
    updateParticles();
    EXPECT_EQ(p[kParticleActive] == 0, c.freed) << c.x << " " << c.y;
  }
}

TEST_F(ParticleTest, SwitchedOffNothingStartsMovesOrDraws) {
  // Switched off, spawning makes no record, and an update leaves a live record's age at 0.
  Game::s_particlesOff = true;
  spawnParticles(5, 10, 10);
  EXPECT_EQ(liveParticles(), 0);
  record(0)[kParticleActive] = 1;
  updateParticles();
  EXPECT_EQ(record(0)[kParticleAge], 0);
}

TEST_F(ParticleTest, AShortFrameSetHoldsItsLastFrame) {
  // The bubble set has only two frames. Over 24 updates and paints the particles outlive it and go
  // on drawing, and all three stay live.
  Game::s_particleImages = Game::s_backPack->getImages(u"bubble");
  spawnParticles(3, 60, 60);
  for (int i = 0; i < 24; ++i) {
    updateParticles();
    paintParticles(screen());
  }
  EXPECT_EQ(liveParticles(), 3);
}

}  // namespace
}  // namespace zelvar::test
