/*
 * Drives the DSystem timer table through a host whose window-timer hooks are replaced by logging
 * lambdas. addTimer registers a callback with its data and may start a window timer, and
 * onTimerMessage dispatches by id. startTimer, stopTimer, removeTimer and removeAllTimers change
 * which timers exist and which set or kill calls reach the host. Each test compares the set/kill
 * log and the recorded ticks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/lang/DSystem.h"
#include "win/lang/DSystemHost.h"

namespace {

using tqm::lang::DSystem;
using tqm::lang::systemHost;

// The engine window's timer calls, as a log: "set 1 250", "kill 1".
class DSystemTimers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Returns windowTimersWork, so a test can make the window refuse to start a timer.
    systemHost().startWindowTimer = [this](int32_t id, uint32_t interval) {
      log.push_back("set " + std::to_string(id) + " " + std::to_string(interval));
      return windowTimersWork;
    };
    systemHost().stopWindowTimer = [this](int32_t id) {
      log.push_back("kill " + std::to_string(id));
    };
    // ticks is static and outlives each fixture, so it is emptied here.
    ticks.clear();
  }
  void TearDown() override {
    // Runs while the logging hooks are still installed; the host is emptied afterwards so no hook
    // keeps pointing into this destroyed fixture.
    DSystem::removeAllTimers();
    systemHost() = {};
  }

  static void recordTick(int32_t id, uintptr_t data) {
    ticks.push_back(std::to_string(id) + ":" + std::to_string(data));
  }

  std::vector<std::string> log;
  bool windowTimersWork = true;
  // Static because recordTick is a static function passed as the callback and so can reach no
  // fixture object.
  static inline std::vector<std::string> ticks;
};

TEST_F(DSystemTimers, AddedStoppedTimerTicksOnlyOnceStarted) {
  int32_t id = DSystem::addTimer(recordTick, 77, 250, false);
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(log.empty());

  DSystem::onTimerMessage(id);  // a stray message for an inactive timer stops the window timer
  EXPECT_TRUE(ticks.empty());
  EXPECT_EQ(log, std::vector<std::string>{"kill 1"});

  log.clear();
  EXPECT_EQ(DSystem::startTimer(id), 1);
  EXPECT_EQ(DSystem::startTimer(id), 1);  // already running: nothing more is started
  EXPECT_EQ(log, std::vector<std::string>{"set 1 250"});
  DSystem::onTimerMessage(id);
  DSystem::onTimerMessage(id);
  EXPECT_EQ(ticks, (std::vector<std::string>{"1:77", "1:77"}));

  DSystem::stopTimer(id);
  DSystem::stopTimer(id);
  DSystem::onTimerMessage(id);
  EXPECT_EQ(ticks.size(), 2u);
  // Two kills in all after the two stops and the stray message, and no tick once stopped.
  EXPECT_EQ(log, (std::vector<std::string>{"set 1 250", "kill 1", "kill 1"}));
}

TEST_F(DSystemTimers, IdsFollowTheLargestInUse) {
  EXPECT_EQ(DSystem::addTimer(recordTick, 0, 10, true), 1);
  EXPECT_EQ(DSystem::addTimer(recordTick, 0, 20, true), 2);
  EXPECT_EQ(DSystem::addTimer(recordTick, 0, 30, true), 3);
  DSystem::removeTimer(3);
  // The next id is one past the largest in use: with 1 and 2 left it is 3, and with 2 and 3 left
  // it is 4; timers added stopped log no set.
  EXPECT_EQ(DSystem::addTimer(recordTick, 0, 40, false), 3);
  DSystem::removeTimer(1);
  EXPECT_EQ(DSystem::addTimer(recordTick, 0, 50, false), 4);
  DSystem::removeTimer(99);  // unknown: nothing happens
  EXPECT_EQ(log, (std::vector<std::string>{"set 1 10", "set 2 20", "set 3 30", "kill 3",
                                           "kill 1"}));
  DSystem::onTimerMessage(99);
  EXPECT_TRUE(ticks.empty());
}

TEST_F(DSystemTimers, RefusedTimersAddNothing) {
  EXPECT_EQ(DSystem::addTimer(nullptr, 0, 10, true), 0);
  windowTimersWork = false;
  // The window refuses, so addTimer returns 0 and, as the next id of 1 shows, keeps nothing.
  EXPECT_EQ(DSystem::addTimer(recordTick, 0, 10, true), 0);
  int32_t id = DSystem::addTimer(recordTick, 0, 10, false);
  EXPECT_EQ(id, 1);  // the refused one left no record behind
  EXPECT_EQ(DSystem::startTimer(id), 0);
  EXPECT_EQ(DSystem::startTimer(42), 0);
  DSystem::onTimerMessage(id);
  EXPECT_TRUE(ticks.empty());
}

TEST_F(DSystemTimers, NoTimerStartsBeforeTheHostHasAWindow) {
  systemHost() = {};
  EXPECT_EQ(DSystem::addTimer(recordTick, 0, 10, true), 0);
}

TEST_F(DSystemTimers, CallbackMayRemoveItsOwnTimer) {
  static int32_t selfRemoving = 0;
  selfRemoving = DSystem::addTimer(
      [](int32_t id, uintptr_t) {
        DSystem::removeTimer(id);
        recordTick(id, 0);
      },
      0, 10, true);
  DSystem::onTimerMessage(selfRemoving);
  DSystem::onTimerMessage(selfRemoving);
  EXPECT_EQ(ticks, std::vector<std::string>{"1:0"});
}

TEST_F(DSystemTimers, TeardownStopsActiveTimersAndForgetsAll) {
  DSystem::addTimer(recordTick, 0, 10, true);
  DSystem::addTimer(recordTick, 0, 20, false);
  DSystem::addTimer(recordTick, 0, 30, true);
  log.clear();
  DSystem::removeAllTimers();
  // Only the two started timers are killed, highest id first, and ids start again from 1
  // afterwards.
  EXPECT_EQ(log, (std::vector<std::string>{"kill 3", "kill 1"}));
  EXPECT_EQ(DSystem::addTimer(recordTick, 0, 10, false), 1);
}

}  // namespace
