/*
 * Checks ItemEffect's frame timing and teleport trail frames, and ItemSensor's cycle from closed
 * through opening and holding to closing. Effects are stepped by nextFrame until cycleDone.
 * Sensors are stepped by step(hold), where a true hold freezes only the closing part, as the clock
 * bonus does. ticksUntil steps a sensor until its closed flag reaches the wanted value and reports
 * how many steps that took.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayFixture.h"
#include "zelvar/gameplay/ItemEffect.h"
#include "zelvar/gameplay/ItemSensor.h"

namespace zelvar::test {
namespace {

class EffectSensorTest : public PlayFixture {
 protected:
  // Ticks until `sensor` shows `frame` with the given states, at most `limit`.
  static int32_t ticksUntil(ItemSensor& sensor, bool hold, bool closed, int32_t limit = 5000) {
    // Counting starts at 1, so reaching the state on the first step returns 1; -1 means the state
    // never came within `limit` steps.
    for (int32_t t = 1; t <= limit; ++t) {
      sensor.step(hold);
      if (sensor.closed == closed) return t;
    }
    return -1;
  }
};

TEST_F(EffectSensorTest, AnEffectEndsAfterItsFramesTimesItsTicks) {
  ItemEffect effect;
  // Three frames of two ticks each; a freshly initialised effect already reads as done until reset
  // starts it.
  effect.init(kEffectBreak, 40, 50, 3, 2);
  EXPECT_TRUE(effect.cycleDone);
  effect.reset();
  std::vector<bool> done;
  // 3 * 2 = 6 calls, and only the sixth reports the end.
  for (int i = 0; i < 6; ++i) done.push_back(effect.nextFrame());
  EXPECT_EQ(done, (std::vector<bool>{false, false, false, false, false, true}));
  EXPECT_TRUE(effect.cycleDone);
}

TEST_F(EffectSensorTest, TeleportTrailFramesStayInsideTheStrip) {
  Game::s_teleportFxFrames = new DObjectArrayOf<GameImage>(5);
  struct Case {
    int32_t kind, frame;
    std::vector<int32_t> trail;
  };
  // Five strip frames: the trail lags by 2 and 4; the flash out runs back from frame 8.
  const Case cases[] = {
      {kEffectTeleportIn, 0, {0, -1, -1}}, {kEffectTeleportIn, 3, {3, 1, -1}},
      {kEffectTeleportIn, 6, {-1, 4, 2}},  {kEffectTeleportOut, 0, {-1, -1, 4}},
      {kEffectTeleportOut, 5, {3, 1, -1}}, {kEffectTeleportOut, 8, {0, -1, -1}},
  };
  // Teleport in shows frame, frame - 2 and frame - 4; teleport out shows the same from 8 - frame.
  // Any value outside the five strip frames 0..4 becomes -1, so in at 6 gives -1, 4, 2 and out at
  // 0 gives -1, -1, 4.
  for (const Case& c : cases) {
    ItemEffect effect;
    effect.init(c.kind, 0, 0, 9, 2);
    effect.frame = c.frame;
    DPtr<DintArray> trail = effect.getTrailFrames();
    EXPECT_EQ(std::vector<int32_t>(trail->data, trail->data + trail->length), c.trail)
        << c.kind << " " << c.frame;
  }
  ItemEffect blast;
  blast.init(kEffectBlast, 0, 0, 4, 3);
  // A blast has no trail, so getTrailFrames returns null.
  EXPECT_FALSE(blast.getTrailFrames());
}

TEST_F(EffectSensorTest, ASensorOpensHoldsAndClosesAgain) {
  // Kind 2: four frames of two ticks, held open 10000 ms = 333 ticks at 30 ms.
  ItemSensor sensor(2);
  EXPECT_TRUE(sensor.closed);
  sensor.step(false);
  EXPECT_TRUE(sensor.closed) << "a closed sensor waits for a hit";
  sensor.trigger();
  std::vector<int32_t> frames;
  for (int i = 0; i < 6; ++i) {
    sensor.step(false);
    frames.push_back(sensor.frame);
  }
  // The first step after trigger shows frame 0; after that, each frame lasts two steps, up to
  // frame 3.
  EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 1, 2, 2, 3}));
  EXPECT_TRUE(sensor.holding);
  EXPECT_EQ(sensor.countdown, 333);
  // Each step takes one off the countdown, so 333 steps end the hold and the sensor starts
  // closing.
  for (int i = 0; i < 333; ++i) sensor.step(false);
  EXPECT_FALSE(sensor.holding);
  EXPECT_FALSE(sensor.opening);
  // Closing takes six steps, and then the sensor is back at frame 0 with opening set for the next
  // hit.
  EXPECT_EQ(ticksUntil(sensor, false, true), 6);
  EXPECT_EQ(sensor.frame, 0);
  EXPECT_TRUE(sensor.opening);
}

TEST_F(EffectSensorTest, TheClockHoldsOnlyTheClosing) {
  ItemSensor sensor(2);
  sensor.trigger();
  // 6 + 333 steps with hold set still finish opening and holding.
  for (int i = 0; i < 6 + 333; ++i) sensor.step(true);
  EXPECT_FALSE(sensor.holding) << "opening and holding go on under the clock";
  for (int i = 0; i < 100; ++i) sensor.step(true);
  // A further 100 held steps leave the sensor fully open at frame 3; only releasing the hold lets
  // it close in six steps.
  EXPECT_EQ(sensor.frame, 3);
  EXPECT_EQ(ticksUntil(sensor, false, true), 6);
}

TEST_F(EffectSensorTest, HoldTimesFollowTheSensorKind) {
  for (auto [kind, ticks] : {std::pair{0, 1000}, {1, 666}, {2, 333}}) {
    ItemSensor sensor(kind);
    sensor.trigger();
    for (int i = 0; i < 6; ++i) sensor.step(false);
    // Kind 0 holds three times and kind 1 twice as long as kind 2; 666 is 20000 ms / 30 ms rounded
    // down.
    EXPECT_EQ(sensor.countdown, ticks) << kind;
  }
}

}  // namespace
}  // namespace zelvar::test
