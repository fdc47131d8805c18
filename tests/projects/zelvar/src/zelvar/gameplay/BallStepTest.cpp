/*
 * Tests how stepBall moves one ball through walls, the paddle, the loss line and the net, the grid
 * cells, glue and ball modes, grid exits and projectiles, and that seeded runs repeat. The fixture
 * loads one empty grid and sets a single sub-step, so one stepBall call makes one move. Each
 * bounce is checked through jittered, which replays the play generator from seed 2 step for step
 * with the ball. The tests read the ball, the grid kinds, the sounds and the particle count that
 * the play fixture exposes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/gameplay/BallStep.h"
#include "zelvar/gameplay/PlayMath.h"

namespace zelvar::test {
namespace {

using tqm::gamelib::ScreenCanvas;
using Rows = std::vector<std::string>;

class BallStepTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    loadGrids({{}});
    // Game::s_subSteps is a static, so TearDown puts back 4 for the tests that follow.
    Game::s_subSteps = 1;
    // The reference restarts at seed 2 in each test so it stays in step with the play generator,
    // which the bounce checks take to start there too.
    m_reference.setSeed(2);
  }
  void TearDown() override {
    Game::s_subSteps = 4;
    PlayFixture::TearDown();
  }

  // The angle after a bounce to `bounced`, with the jitter the play generator will draw.
  int32_t jittered(int32_t bounced) { return wrapDegrees(bounced + m_reference.nextInt() % 3); }

  DRandom m_reference{2};
};

TEST_F(BallStepTest, SideWallsByAngleAndPosition) {
  // The right wall is met once x reaches 10 cells less two radii, and the left once x falls below
  // one radius. Angle 0 moves right and 90 moves down.
  const int32_t r = Game::s_ballRadius;
  const int32_t rightX = 10 * kOne - 2 * r;
  struct Case {
    int32_t x, angle;
    bool hit;
    int32_t bounced;
  };
  // A hit needs movement toward the wall, so 90 and 270 pass straight. 89 reflects to 180 - 89 =
  // 91, and 271 to 180 - 271 + 360 = 269. Each hit sounds 1 and throws eight particles.
  const Case cases[] = {
      {rightX, 89, true, 91},      {rightX, 90, false, 90},     {rightX, 271, true, 269},
      {rightX, 270, false, 270},   {rightX - 1, 45, false, 45}, {r - 1, 91, true, 89},
      {r, 135, false, 135},        {r - 1, 269, true, 271},     {r - 1, 270, false, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + " angle " + std::to_string(c.angle));
    // A new particle pool for each case keeps the count to this case's sparks.
    Game::s_particles = newParticlePool();
    startBall(0, c.x, 3 * kOne, c.angle);
    // Reading the sounds once before the step leaves only this step's sounds for the later read.
    sounds();
    stepBall(0, false);
    EXPECT_EQ(ball(0)->angle, c.hit ? jittered(c.bounced) : c.bounced);
    EXPECT_EQ(sounds(), c.hit ? std::vector<int32_t>{1} : std::vector<int32_t>{});
    EXPECT_EQ(liveParticles(), c.hit ? 8 : 0);
  }
}

TEST_F(BallStepTest, AGhostBallSoundsOnAWallWithoutASpark) {
  // A ghost ball at the right wall still makes the wall sound but throws no spark.
  DPtr<ItemBall> b = startBall(0, 10 * kOne, 3 * kOne, 0);
  b->ghost = true;
  stepBall(0, false);
  EXPECT_EQ(sounds(), std::vector<int32_t>{1});
  EXPECT_EQ(liveParticles(), 0);
}

TEST_F(BallStepTest, ThePaddleWindowIsInclusive) {
  const int32_t limit = Game::s_ballLimitY;
  const int32_t left = Paddle::s_x;
  const int32_t right = Paddle::s_x + Paddle::s_width;
  struct Case {
    int32_t x, y;
    bool hit;
  };
  // The paddle takes a ball whose y lies from the limit to limit + 0xEEEE and whose x lies from
  // the paddle's left to left plus width, both ends included; one unit outside either range
  // misses. A hit sets three bounce ticks, a dip and an upward angle above 180.
  const Case cases[] = {
      {6 * kOne, limit - 1, false}, {6 * kOne, limit, true},     {6 * kOne, limit + 0xEEEE, true},
      {6 * kOne, limit + 0xEEEF, false}, {left, limit, true},    {left - 1, limit, false},
      {right, limit, true},          {right + 1, limit, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + " y " + std::to_string(c.y));
    Paddle::s_bounceTicks = 0;
    startBall(0, c.x, c.y, 90);
    sounds();
    stepBall(0, false);
    EXPECT_EQ(Paddle::s_bounceTicks, c.hit ? 3 : 0);
    EXPECT_EQ(Paddle::s_dipVelocity != 0, c.hit);
    EXPECT_EQ(ball(0)->angle > 180, c.hit);
    if (c.hit) {
      EXPECT_EQ(sounds(), std::vector<int32_t>{1});
    }
    // The step leaves the static dip set, so it is cleared before the next case.
    Paddle::s_dipVelocity = 0;
  }
}

TEST_F(BallStepTest, EdgeZonesTurnTheBallTowardTheEdge) {
  struct Case {
    int32_t offset, angle, bounced;
  };
  // Left end: 100 -> 120 -> 140, then the angle is too wide for the last two zones.
  const Case cases[] = {{0x6000, 100, 220}, {3 * kOne, 80, 320}, {3 * kOne - 0xC000, 80, 320}};
  for (const Case& c : cases) {
    // Each ball sits on the paddle line at the paddle's left plus the offset, so the offset alone
    // chooses the zone.
    startBall(0, Paddle::s_x + c.offset, Game::s_ballLimitY, c.angle);
    stepBall(0, false);
    EXPECT_EQ(ball(0)->angle, jittered(c.bounced)) << c.offset;
  }
}

TEST_F(BallStepTest, LossNetAndProjectilesBelowThePaddle) {
  const int32_t r = Game::s_ballRadius;
  // A ball is lost from netY + lossDepth - r downward and stays in play one unit above that. A
  // projectile in slot 15 is not lost there.
  const int32_t lossY = Game::s_netY + Game::s_lossDepth - r;
  startBall(0, kOne, lossY - 1, 90);
  stepBall(0, false);
  EXPECT_TRUE(ball(0)->active);
  startBall(0, kOne, lossY, 90);
  stepBall(0, false);
  EXPECT_FALSE(ball(0)->active);
  DPtr<ItemBall> shot = startBall(15, kOne, lossY, 90);
  shot->projectile = true;
  stepBall(15, false);
  EXPECT_TRUE(shot->active);

  // The net exists only under the timed net bonus. It sends a ball moving at 90 back up at 270
  // when y lies from netTop to netTop + kOne - 1.
  const int32_t netTop = Game::s_netY - 2 * r;
  startBall(0, kOne, netTop, 90);
  stepBall(0, false);
  EXPECT_EQ(ball(0)->angle, 90) << "no net without the bonus";
  startTimedBonus(kTimedNet);
  for (auto [y, hit] : {std::pair{netTop, true}, {netTop - 1, false}, {netTop + kOne - 1, true},
                        {netTop + kOne, false}}) {
    startBall(0, kOne, y, 90);
    stepBall(0, false);
    EXPECT_EQ(ball(0)->angle, hit ? jittered(270) : 90) << y;
  }
}

TEST_F(BallStepTest, ProbesFollowTheQuarterOfTheAngle) {
  // A wide ball so that each probe lands in its own neighbour cell.
  Game::s_ballRadius = 0x9999;
  Game::s_ballProbeOffset = 0x9999;
  struct Case {
    int32_t angle;
    Rows after;
  };
  const Rows around = {"..........", "...bbb....", "...b.b....", "...bbb...."};
  // The three cells that turn from b to a are the side, vertical and diagonal neighbours in the
  // direction of travel: 0 to 89 right and down, 90 to 179 left and down, 180 to 269 left and up,
  // 270 to 359 right and up.
  const Case cases[] = {
      {0, {"..........", "...bbb....", "...b.a....", "...baa...."}},
      {89, {"..........", "...bbb....", "...b.a....", "...baa...."}},
      {90, {"..........", "...bbb....", "...a.b....", "...aab...."}},
      {179, {"..........", "...bbb....", "...a.b....", "...aab...."}},
      {180, {"..........", "...aab....", "...a.b....", "...bbb...."}},
      {269, {"..........", "...aab....", "...a.b....", "...bbb...."}},
      {270, {"..........", "...baa....", "...b.a....", "...bbb...."}},
      {359, {"..........", "...baa....", "...b.a....", "...bbb...."}},
  };
  for (const Case& c : cases) {
    loadGrids({around});
    startBall(0, 4 * kOne + kOne / 2, 2 * kOne + kOne / 2, c.angle);
    stepBall(0, false);
    Rows expected = c.after;
    // kinds() returns six rows, so the rows a case leaves out are padded as empty.
    expected.resize(6, "..........");
    EXPECT_EQ(kinds(), expected) << c.angle;
  }
}

TEST_F(BallStepTest, ADiagonalProbeAloneCountsAsBothHits) {
  Game::s_ballRadius = 0x9999;
  Game::s_ballProbeOffset = 0x9999;
  // Only the diagonal neighbour, down and to the right, is solid. Hitting it alone reverses both
  // directions, turning 45 into 225.
  loadGrids({{"..........", "..........", "..........", ".....#...."}});
  startBall(0, 4 * kOne + kOne / 2, 2 * kOne + kOne / 2, 45);
  stepBall(0, false);
  EXPECT_EQ(ball(0)->angle, jittered(225));
}

TEST_F(BallStepTest, TwoProbesInOneCellStrikeItOnce) {
  Game::s_ballRadius = kOne / 4;
  Game::s_ballProbeOffset = kOne / 7;
  struct Case {
    const char* cell;
    int32_t x, y, angle, bounced;
    const char* after;
    size_t strikes;
  };
  // The vertical and the diagonal probe both land in row 3, the side probe in row 2; the
  // fourth case puts the diagonal probe in the next column, a cell of its own. In the last
  // three the ball is inside the cell, so all three probes land in it: a cell the strike
  // cleared is empty to the later probes, one that stands answers them as it answered first.
  const Case cases[] = {
      {".d..", 4 * kOne + kOne / 2, 2 * kOne + kOne * 9 / 10, 45, 315, ".c..", 1},
      {".b..", 4 * kOne + kOne / 2, 2 * kOne + kOne * 9 / 10, 135, 225, ".a..", 1},
      {".#..", 4 * kOne + kOne / 2, 2 * kOne + kOne * 9 / 10, 45, 315, ".#..", 1},
      {".dd.", 4 * kOne + kOne * 9 / 10, 2 * kOne + kOne * 9 / 10, 45, 315, ".cc.", 2},
      {".a..", 4 * kOne + kOne / 2, 3 * kOne + kOne / 2, 45, 315, "....", 1},
      {".B..", 4 * kOne + kOne / 2, 3 * kOne + kOne / 2, 45, 315, "....", 1},
      {".b..", 4 * kOne + kOne / 2, 3 * kOne + kOne / 2, 45, 225, ".a..", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " at angle " + std::to_string(c.angle));
    // Each case puts its four cells in columns 3 to 6 of row 3; every other cell is empty.
    loadGrids({{"..........", "..........", "..........", std::string("...") + c.cell + "..."}});
    startBall(0, c.x, c.y, c.angle);
    sounds();
    stepBall(0, false);
    EXPECT_EQ(kinds()[3], std::string("...") + c.after + "...");
    EXPECT_EQ(sounds().size(), c.strikes);
    EXPECT_EQ(ball(0)->angle, jittered(c.bounced));
  }
}

TEST_F(BallStepTest, GlueHoldsTheBallUntilFireOrItsTime) {
  startTimedBonus(kTimedGlue);
  // Under glue, a ball on the paddle line at 6.5 cells sticks with an offset of 1.5 cells. The
  // glue sound is 5, and a splash is placed at pixel x 33 on the paddle line's screen y.
  DPtr<ItemBall> b = startBall(0, 6 * kOne + kOne / 2, Game::s_ballLimitY, 90);
  stepBall(0, false);
  EXPECT_TRUE(b->glued);
  EXPECT_EQ(b->glueOffset, kOne + kOne / 2);
  EXPECT_EQ(sounds(), std::vector<int32_t>{5});
  DPtr<ItemEffect> splash = Game::s_effects[0];
  EXPECT_EQ(splash->kind, kEffectGlue);
  EXPECT_EQ(splash->x, 33);
  EXPECT_EQ(splash->y, Game::s_fieldY + pixelsOf(Game::s_ballLimitY));

  const int32_t x = b->x;
  const int32_t y = b->y;
  // While glued, ten steps leave the ball in place. Fire frees it, and it rises, so y gets
  // smaller.
  for (int i = 0; i < 10; ++i) stepBall(0, false);
  EXPECT_EQ(b->x, x);
  EXPECT_EQ(b->y, y);
  ScreenCanvas::s_actionFlags.fire = true;
  stepBall(0, false);
  EXPECT_FALSE(b->glued);
  EXPECT_LT(b->y, y);

  ScreenCanvas::s_actionFlags.fire = false;
  // When glued by mode with fire released, the ball holds for 165 steps and lets go on the 166th.
  b->applyMode(kModeGlue);
  for (int i = 0; i < 165; ++i) stepBall(0, false);
  EXPECT_TRUE(b->glued);
  stepBall(0, false);
  EXPECT_FALSE(b->glued);
}

TEST_F(BallStepTest, UnderAutoThePaddleDoesNotGlue) {
  startTimedBonus(kTimedGlue);
  // With the auto bonus on as well as glue, the paddle does not glue the ball.
  startTimedBonus(kTimedAuto);
  DPtr<ItemBall> b = startBall(0, 6 * kOne, Game::s_ballLimitY, 90);
  stepBall(0, false);
  EXPECT_FALSE(b->glued);
}

TEST_F(BallStepTest, ModesExcludeEachOtherAndTheClockPausesThem) {
  DPtr<ItemBall> b = startBall(0, 5 * kOne, 3 * kOne, 270);
  b->applyMode(kModeGhost);
  // Fire replaces ghost, and applying ghost again sets 333 ticks.
  b->applyMode(kModeFire);
  EXPECT_FALSE(b->ghost);
  EXPECT_TRUE(b->fire);
  b->applyMode(kModeGhost);
  EXPECT_EQ(b->ghostTicks, 333);
  // move does not count ghost ticks down while the clock bonus runs or the game is in GS_READY, so
  // 800 moves leave 333. In play the ghost lasts 332 more moves and ends on the 333rd.
  Game::s_clockBonusOn = true;
  for (int i = 0; i < 400; ++i) b->move(0);
  Game::s_clockBonusOn = false;
  Game::s_gameState = GS_READY;
  for (int i = 0; i < 400; ++i) b->move(0);
  Game::s_gameState = GS_PLAYING;
  EXPECT_EQ(b->ghostTicks, 333);
  for (int i = 0; i < 332; ++i) b->move(0);
  EXPECT_TRUE(b->ghost);
  b->move(0);
  EXPECT_FALSE(b->ghost);
}

TEST_F(BallStepTest, OverTheTopOfALowerGridTheBallStaysForTheGridExit) {
  const int32_t r = Game::s_ballRadius;
  // There are two grids and the first is current. Its exit line is two cells above the top, plus a
  // radius.
  loadGrids({{}, {}}, 0);
  const int32_t exitY = -2 * kOne + r;
  DPtr<ItemBall> b = startBall(0, 5 * kOne, exitY, 270);
  // At exitY stepBall returns false. One unit above it returns true with the ball still active,
  // and returns true again on the next step.
  EXPECT_FALSE(stepBall(0, false));
  b->init(5 * kOne, exitY - 1, 270);
  EXPECT_TRUE(stepBall(0, false));
  EXPECT_TRUE(b->active);
  EXPECT_TRUE(stepBall(0, false));
}

TEST_F(BallStepTest, OnTheLastGridTheTopReflects) {
  const int32_t r = Game::s_ballRadius;
  // On the last grid, here 1, the top acts as a wall: a ball at r - 1 going up reflects to 90 with
  // sound 1 and no exit.
  loadGrids({{}, {}}, 1);
  DPtr<ItemBall> b = startBall(0, 5 * kOne, r - 1, 270);
  EXPECT_FALSE(stepBall(0, false));
  EXPECT_TRUE(b->active);
  EXPECT_EQ(b->angle, jittered(90));
  EXPECT_EQ(sounds(), std::vector<int32_t>{1});
}

TEST_F(BallStepTest, ProjectilesEndAtTheTopOfTheField) {
  const int32_t r = Game::s_ballRadius;
  loadGrids({{}, {"...####..."}}, 1);
  DPtr<ItemBall> shot = startBall(15, 5 * kOne, r - 1, 270);
  shot->projectile = true;
  stepBall(15, false);
  EXPECT_FALSE(shot->active);
  // The wall, then the solid block it flies through: its three probes land in one cell.
  EXPECT_EQ(sounds(), (std::vector<int32_t>{1, 0}));

  // A mine in slot 16 blasts the row instead: three of the four blocks in row 0 go and column 3
  // stays, with sounds 2 then 1.
  DPtr<ItemBall> mine = startBall(16, 5 * kOne, r - 1, 270);
  mine->projectile = true;
  mine->fire = true;
  stepBall(16, false);
  EXPECT_FALSE(mine->active);
  EXPECT_EQ(kinds()[0], "...#......");
  EXPECT_EQ(sounds(), (std::vector<int32_t>{2, 1}));

  // On a lower grid a projectile does not end at the top: at -r + 1 it flies on, and at -r - 1 it
  // ends.
  loadGrids({{}, {}}, 0);
  shot->init(5 * kOne, -r + 1, 270);
  shot->projectile = true;
  EXPECT_FALSE(stepBall(15, false));
  EXPECT_TRUE(shot->active);
  shot->y = -r - 1;
  stepBall(15, false);
  EXPECT_FALSE(shot->active);
}

TEST_F(BallStepTest, AMineIsSpentByItsFirstBlastWhileShotsFlyThrough) {
  loadGrids({{"..........", "....a.....", "....a....."}, {}}, 0);
  // The shot flies up column 4 with its own distance of 0x8000 and clears both blocks in its path.
  DPtr<ItemBall> shot = startBall(15, 4 * kOne + kOne / 2, 3 * kOne, 270);
  shot->projectile = true;
  shot->ownMoveDistance = 0x8000;
  for (int i = 0; i < 20 && shot->active; ++i) stepBall(15, false);
  EXPECT_EQ(kinds()[1], "..........");
  EXPECT_EQ(kinds()[2], "..........");

  loadGrids({{"..........", "....a.....", "....a.....", "....a....."}, {}}, 0);
  // The mine starts below row 3 and ends at its first blast: row 3 is cleared, row 1 stands, and
  // the score goes from 0 to 10.
  Game::s_score = 0;
  DPtr<ItemBall> mine = startBall(16, 4 * kOne + kOne / 2, 4 * kOne + kOne / 2, 270);
  mine->projectile = true;
  mine->fire = true;
  for (int i = 0; i < 20 && mine->active; ++i) stepBall(16, false);
  EXPECT_FALSE(mine->active);
  EXPECT_EQ(kinds()[1], "....a.....");
  EXPECT_EQ(kinds()[3], "..........");
  EXPECT_EQ(Game::s_score, 10);
}

TEST_F(BallStepTest, TheSameSeedsGiveTheSameGame) {
  // Each run reseeds the play generator with 99 and reloads the same grid and three balls. Two
  // runs must therefore give the same XOR mix of x, y and angle for every ball and step.
  auto play = [this] {
    Game::s_playRandom = new DRandom(99);
    Game::s_subSteps = 4;
    loadGrids({{"abcdabcdab", "#.B.f.G.x.", "bbbbffffbb", "..........", "T........T"}});
    Game::s_score = 0;
    for (int32_t i = 0; i < 3; ++i) startBall(i, (2 + 3 * i) * kOne, 5 * kOne, 250 + 20 * i);
    std::vector<int32_t> trace;
    for (int tick = 0; tick < 3000; ++tick)
      for (int32_t i = 0; i < 3; ++i) {
        stepBall(i, false);
        trace.push_back(ball(i)->x ^ ball(i)->y ^ ball(i)->angle);
      }
    trace.push_back(Game::s_score);
    return trace;
  };
  const std::vector<int32_t> first = play();
  EXPECT_EQ(play(), first);
  // A final score above zero shows that blocks were struck, so the trace covers grid hits and not
  // only walls.
  EXPECT_GT(first.back(), 0);
}

TEST_F(BallStepTest, AStepCoversAQuarterOfTheSpeedPerSubStepAndSubStepZeroMovesTwice) {
  // A quarter of each level's speed: 7/32, 11/50, 14/60, 16/62, 1/150 and 15/32 of a cell.
  const int32_t quarters[] = {3584, 3604, 3822, 4228, 109, 7680};
  for (int32_t subSteps : {1, 4}) {
    Game::s_subSteps = subSteps;
    for (int32_t level = 0; level < 6; ++level) {
      for (int32_t angle : {0, 90}) {
        SCOPED_TRACE(testing::Message() << subSteps << " sub-steps, level " << level << ", "
                                        << angle << " degrees");
        Game::s_speedLevel = level;
        DPtr<ItemBall> b = startBall(0, 2 * kOne, 2 * kOne, angle);
        stepBall(0, false);
        // A step moves subSteps + 1 quarters because sub-step zero moves twice. For example, 4
        // sub-steps at level 0 give 5 * 3584 = 17920, and 3584 as a quarter of 7/32 of a cell
        // makes a cell 65536 units.
        const int32_t distance = (subSteps + 1) * quarters[level];
        EXPECT_EQ(b->x, 2 * kOne + (angle == 0 ? distance : 0));
        EXPECT_EQ(b->y, 2 * kOne + (angle == 90 ? distance : 0));
      }
    }
  }
}

TEST_F(BallStepTest, ProjectilesMakeTheirFirstSubStepsMoveAtTheirOwnSpeed) {
  Game::s_subSteps = 4;
  Game::s_speedLevel = 1;
  const int32_t quarter = 3604;
  struct Case {
    const char* what;
    bool fire;
    int32_t ownDistance;
    int32_t firstMove;
  };
  // A mine's own move is a quarter of the next-to-last speed, 1/150 of a cell; a shot's, a
  // quarter of the distance its painter has given it.
  const Case cases[] = {{"mine", true, 0x7800, 109}, {"shot", false, 0x7800, 7680},
                        {"shot at rest", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DPtr<ItemBall> p = startBall(15, 2 * kOne, 2 * kOne, 0);
    p->projectile = true;
    p->fire = c.fire;
    p->ownMoveDistance = c.ownDistance;
    stepBall(15, false);
    // The first move uses a quarter of the projectile's own distance, then the four sub-steps use
    // the level's quarter. A shot with 0x7800 goes 7680 + 4 * 3604 = 22096, while a mine's first
    // move is 109 whatever its own distance.
    EXPECT_EQ(p->x, 2 * kOne + c.firstMove + 4 * quarter);
  }
}

}  // namespace
}  // namespace zelvar::test
