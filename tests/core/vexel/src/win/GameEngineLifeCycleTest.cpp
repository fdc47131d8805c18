/*
 * Drives the host's whole run from start-up to shutdown through the recording application. It
 * checks the order of life-cycle entries, which global state exists at each stage, how the main
 * loop ends, pauses and sleeps, and which input it drops. Each test builds a HostScope and sets
 * callbacks on the shared test application (onStart, onStep, onRecord) that inject messages or
 * read the tick clock. It then runs WinMain to the end and inspects the log with inOrder and
 * count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HostScope.h"
#include "graphics_common/microedition/lcdui/DImageFactory.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "support/ScriptedMessaging.h"
#include "support/TestWindow.h"
#include "support/Thrown.h"
#include "win/GameEngine.h"
#include "win/lang/DSystem.h"
#include "win/lang/DSystemHost.h"
#include "win/microedition/lcdui/DFontHost.h"

namespace {

using tqm::host::GameEngine;
using tqm::microedition::lcdui::DDisplay;
using Log = std::vector<std::string>;

// The entries in the order given appear in the log in that order (others may come between).
bool inOrder(const Log& log, const Log& expected) {
  // Each search starts just past the previous match, so the expected entries must appear as a
  // subsequence; an empty list always passes.
  auto at = log.begin();
  for (const std::string& entry : expected) {
    at = std::find(at, log.end(), entry);
    if (at == log.end()) return false;
    ++at;
  }
  return true;
}

int count(const Log& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// What the world looks like when the host reaches each stage.
struct Moment {
  bool displayExists = false;
  bool messagingStarted = false;
  bool messagingStopped = false;
  bool windowExists = false;
  bool windowInFront = false;
  bool sessionOwnedByWindow = false;  // the messaging session's dialogs belong to the window
};

TEST(GameEngineLifeCycleTest, StartUpAndShutdownRunInOrder) {
  HostScope host;
  ScriptedMessaging::Scope messaging;
  // Keyed by entry, so for a repeated entry such as "step" only the state at its last occurrence
  // is kept.
  std::map<std::string, Moment> moments;
  // Runs from inside the host's call, after the entry is appended, so it sees the world at the
  // moment the host reached that stage.
  testApplication().onRecord = [&](const std::string& entry) {
    const auto window = reinterpret_cast<ULONG_PTR>(engineWindow());
    moments[entry] = {DDisplay::s_instance != nullptr, messaging->count("MAPIInitialize") > 0,
                      messaging->count("MAPIUninitialize") > 0, engineWindow() != nullptr,
                      GetForegroundWindow() == engineWindow(),
                      window != 0 && platform::lastMapiLogonWindow() == window};
  };
  int32_t timer = 0;
  testApplication().onStart = [&](RecordingApp&) {
    // A timer made during the run; after shutdown, startTimer on its id returns 0.
    timer = tqm::lang::DSystem::addTimer([](int32_t, uintptr_t) {}, 0, 1000, true);
  };
  testApplication().lastStep = 3;
  host.run();

  // The window is made active before the sound device is open; the resume finds nothing to do.
  EXPECT_EQ(host.log(), (Log{"sound.resume", "createMIDlet", "sound.open null", "startApp",
                             "showNotify", "step", "step", "step", "destroyApp", "sound.close"}));
  EXPECT_FALSE(moments["sound.open null"].displayExists);
  EXPECT_FALSE(moments["sound.open null"].messagingStarted);
  EXPECT_TRUE(moments["startApp"].displayExists);
  EXPECT_TRUE(moments["startApp"].messagingStarted);
  EXPECT_TRUE(moments["startApp"].windowInFront);
  EXPECT_TRUE(moments["startApp"].sessionOwnedByWindow);
  EXPECT_TRUE(moments["destroyApp"].windowExists);
  EXPECT_FALSE(moments["sound.close"].windowExists);
  // The messaging session is still open when the sound device closes, yet it is uninitialised
  // exactly once by the end, so it stops after the sound close.
  EXPECT_FALSE(moments["sound.close"].messagingStopped);
  EXPECT_EQ(messaging->count("MAPIUninitialize"), 1);

  // Nothing of the run is left behind.
  EXPECT_EQ(GameEngine::s_instance, nullptr);
  EXPECT_EQ(tqm::microedition::midlet::DMIDlet::s_instance.get(), nullptr);
  EXPECT_EQ(DDisplay::s_instance, nullptr);
  EXPECT_EQ(tqm::microedition::lcdui::fontHost().engineWindow, nullptr);
  EXPECT_EQ(tqm::lang::systemHost().engineWindow, nullptr);
  EXPECT_EQ(tqm::lang::DSystem::startTimer(timer), 0);
  // The image factory has no instance after shutdown, so asking for it throws NullPointer.
  EXPECT_EQ(thrownBy([] { tqm::microedition::lcdui::DImageFactory::instance(); }).code,
            tqm::lang::DExceptionCode::NullPointer);
  // Registering the class succeeds again, which shows the run unregistered it.
  EXPECT_FALSE(engineClassRegistered());
}

TEST(GameEngineLifeCycleTest, EachWayOfEndingStopsTheLoop) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to this plain function pointer.
    void (*end)(RecordingApp& app);
    int steps;
  };
  // notifyDestroyed at step 3 stops at once. A close, WM_COMMAND with 1, or a quit message is
  // handled in the next turn, which still steps, giving 4.
  const Case cases[] = {
      {"notifyDestroyed", [](RecordingApp& app) { app.notifyDestroyed(); }, 3},
      // A message is handled in the next turn, which still steps once.
      {"close", [](RecordingApp&) { platform::injectClose(); }, 4},
      {"IDOK", [](RecordingApp&) { PostMessageW(engineWindow(), WM_COMMAND, 1, 0); }, 4},
      {"quit", [](RecordingApp&) { PostQuitMessage(0); }, 4},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    HostScope host;
    testApplication().onStep = [&](RecordingApp& app, int step) {
      if (step == 3) test.end(app);
    };
    host.run();
    EXPECT_EQ(count(host.log(), "step"), test.steps);
    EXPECT_TRUE(inOrder(host.log(), {"step", "destroyApp", "sound.close"}));
    EXPECT_EQ(engineWindow(), nullptr);
  }
}

TEST(GameEngineLifeCycleTest, OtherCommandsGoOn) {
  HostScope host;
  testApplication().onStep = [](RecordingApp&, int step) {
    // WM_COMMAND with 2 is not an ending command, so the run reaches its fifth step.
    if (step == 1) PostMessageW(engineWindow(), WM_COMMAND, 2, 0);
  };
  testApplication().lastStep = 5;
  host.run();
  EXPECT_EQ(count(host.log(), "step"), 5);
}

TEST(GameEngineLifeCycleTest, TheSplashShowsUntilTheClockMoves) {
  HostScope host;
  // A 20 by 10 bitmap of 0x001F under resource id 101, which serves as the splash.
  platform::ResourceBitmap splash{20, 10, std::vector<uint16_t>(200, 0x001F)};
  platform::setResourceBitmap(101, splash);
  uint64_t created = 0;
  testApplication().onRecord = [&](const std::string& entry) {
    if (entry == "createMIDlet") created = GetTickCount();
  };
  uint64_t firstStep = 0;
  platform::ScreenImage shown;
  testApplication().onStep = [&](RecordingApp& app, int) {
    firstStep = GetTickCount();
    shown = platform::captureScreen();
    app.notifyDestroyed();
  };
  host.run();
  // The first step comes strictly after the MIDlet is created on the tick clock.
  EXPECT_GT(firstStep, created);
  // Centred on the 240 x 320 screen.
  EXPECT_EQ(shown.at(110, 155), 0x001F);
  EXPECT_EQ(shown.at(129, 164), 0x001F);
  EXPECT_NE(shown.at(109, 155), 0x001F);
  EXPECT_NE(shown.at(130, 165), 0x001F);
}

TEST(GameEngineLifeCycleTest, WithoutASplashTheFirstTurnSteps) {
  HostScope host;
  // firstStep starts at 1 and started at 0, so the check fails if either callback never runs.
  uint64_t started = 0, firstStep = 1;
  testApplication().onStart = [&](RecordingApp&) { started = GetTickCount(); };
  testApplication().onStep = [&](RecordingApp& app, int) {
    firstStep = GetTickCount();
    app.notifyDestroyed();
  };
  host.run();
  // With no splash bitmap, the first step falls on the same tick as startApp.
  EXPECT_EQ(firstStep, started);
}

TEST(GameEngineLifeCycleTest, PausedWhileInTheBackground) {
  HostScope host;
  testApplication().onStep = [](RecordingApp& app, int step) {
    if (step == 2) {
      // Deactivation is handled within this call: sound.pause and pauseApp are logged before the
      // next line's entry.
      platform::injectActivation(false);
      testApplication().log.push_back("went to the background");
    }
    if (step == 4) app.notifyDestroyed();
  };
  int idle = 0;
  // Called while the paused loop waits. The first call reactivates the window and posts
  // WM_SETTINGCHANGE so the loop has a message to wake on; later calls return false.
  platform::setHeadlessIdleHandler([&] {
    if (idle++ > 0) return false;
    testApplication().log.push_back("idle while paused");
    platform::injectActivation(true);
    PostMessageW(engineWindow(), WM_SETTINGCHANGE, 0, 0);
    return true;
  });
  host.run();
  // On reactivation the sound resumes and showNotify fires before stepping goes on with steps 3
  // and 4.
  EXPECT_EQ(host.log(), (Log{"sound.resume", "createMIDlet", "sound.open null", "startApp",
                             "showNotify", "step", "step", "sound.pause", "pauseApp",
                             "went to the background", "idle while paused", "sound.resume",
                             "showNotify", "step", "step", "destroyApp", "sound.close"}));
}

TEST(GameEngineLifeCycleTest, NoFrameReachesTheScreenWhileInactive) {
  HostScope host;
  auto paintAndFlush = [](RecordingApp& app, int32_t colour) {
    DPtr<tqm::microedition::lcdui::DGraphics> graphics = app.canvas->getGraphics();
    graphics->setColor(colour);
    graphics->fillRect(0, 0, 240, 320);
    app.canvas->flushGraphics();
    return platform::captureScreen().at(100, 100);
  };
  std::vector<uint16_t> seen;
  testApplication().onStep = [&](RecordingApp& app, int step) {
    if (step == 1) seen.push_back(paintAndFlush(app, 0xFF0000));
    if (step == 2) {
      platform::injectActivation(false);
      seen.push_back(paintAndFlush(app, 0x0000FF));
      platform::injectActivation(true);
      seen.push_back(paintAndFlush(app, 0x00FF00));
      app.notifyDestroyed();
    }
  };
  host.run();
  // The blue frame flushed while inactive never shows, so the second sample is still red 0xF800;
  // after reactivation the green frame shows as 0x07E0.
  EXPECT_EQ(seen, (std::vector<uint16_t>{0xF800, 0xF800, 0x07E0}));
}

TEST(GameEngineLifeCycleTest, TheFirstMouseMoveAfterStartAndAfterEachReleaseIsDropped) {
  HostScope host;
  testApplication().onStep = [](RecordingApp&, int step) {
    if (step != 1) return;
    platform::injectStylus(platform::StylusAction::Move, 10, 12);
    platform::injectStylus(platform::StylusAction::Move, 20, 22);
    platform::injectStylus(platform::StylusAction::Press, 30, 32);
    platform::injectStylus(platform::StylusAction::Move, 40, 42);
    platform::injectStylus(platform::StylusAction::Release, 50, 52);
    platform::injectStylus(platform::StylusAction::Move, 60, 62);
    platform::injectStylus(platform::StylusAction::Move, 70, 72);
  };
  testApplication().lastStep = 20;
  host.run();
  // Seven moves and presses are injected and five entries arrive. The move at (10, 12), first
  // after start, and the move at (60, 62), first after the release, are dropped.
  EXPECT_EQ(testApplication().entries("moved").size() +
                testApplication().entries("pressed").size() +
                testApplication().entries("dragged").size() +
                testApplication().entries("released").size(),
            5u);
  EXPECT_TRUE(inOrder(host.log(), {"moved 20,22", "pressed 30,32", "dragged 40,42",
                                   "released 50,52", "moved 70,72"}));
}

TEST(GameEngineLifeCycleTest, ASecondCopyBringsTheFirstToTheFrontAndEnds) {
  HostScope host;
  WNDCLASSW first{};
  first.lpfnWndProc = DefWindowProcW;
  first.lpszClassName = u"GameEngine";
  // Registers the engine's class name with the default window procedure and opens a window with
  // the engine's title, so the run finds a copy already present.
  RegisterClassW(&first);
  HWND running = CreateWindowExW(0, u"GameEngine", kWindowTitle, WS_VISIBLE, 0, 0, 240, 320,
                                 nullptr, nullptr, nullptr, nullptr);
  TestWindow other;
  // Another window is in front first, so the run bringing the copy forward can be observed.
  ASSERT_EQ(GetForegroundWindow(), other.handle());
  host.run();
  EXPECT_EQ(GetForegroundWindow(), running);
  // Only the sound close is logged: with a copy already running, no MIDlet is created.
  EXPECT_EQ(host.log(), Log{"sound.close"});
  // HostScope's destructor neither destroys this window nor unregisters the class, so both are
  // removed here.
  DestroyWindow(running);
  UnregisterClassW(u"GameEngine", nullptr);
}

TEST(GameEngineLifeCycleTest, ASecondEngineInTheProcessIsFatal) {
  HostScope host;
  std::vector<UINT> exits;
  // The hook records exit codes instead of ending the test process, and the previous hook is
  // restored after the two engines go out of scope.
  auto previous = platform::setTerminateHook([&](UINT code) { exits.push_back(code); });
  {
    GameEngine first(nullptr);
    GameEngine second(nullptr);
  }
  platform::setTerminateHook(previous);
  ASSERT_EQ(platform::messageBoxes().size(), 1u);
  EXPECT_EQ(platform::messageBoxes()[0].text, u"GameEngine already exists!");
  EXPECT_EQ(platform::messageBoxes()[0].caption, u"Error!");
  EXPECT_EQ(platform::messageBoxes()[0].type, MB_ICONSTOP);
  EXPECT_EQ(exits, std::vector<UINT>{0});
}

TEST(GameEngineLifeCycleTest, TimersTickThroughTheWindow) {
  HostScope host;
  // Adds a timer with period 5 and data 77 once the application starts.
  testApplication().onStart = [](RecordingApp&) {
    tqm::lang::DSystem::addTimer(
        [](int32_t id, uintptr_t data) {
          testApplication().log.push_back("timer " + std::to_string(id) + " " +
                                          std::to_string(data));
        },
        77, 5, true);
  };
  testApplication().onStep = [](RecordingApp& app, int) {
    // The run ends at the first step after the timer has fired, so exactly one tick is logged;
    // lastStep 5000 only bounds the run.
    if (!testApplication().entries("timer").empty()) app.notifyDestroyed();
  };
  testApplication().lastStep = 5000;
  host.run();
  // The run's first timer gets id 1, and its data comes back unchanged.
  EXPECT_EQ(testApplication().entries("timer"), Log{"timer 1 77"});
}

// Requested steps skip the loop's sleep; once they stop, the loop sleeps again however many
// turns passed meanwhile.
TEST(GameEngineLifeCycleTest, TheLoopSleepsAgainAfterRequestedSteps) {
  HostScope host;
  uint64_t requestsEnded = 0, finished = 0;
  testApplication().onStart = [&](RecordingApp&) { requestsEnded = GetTickCount(); };
  testApplication().onStep = [&](RecordingApp&, int step) {
    // Steps 1 to 250 each request the next step, so the loop should not sleep between them.
    if (step <= 250) GameEngine::requestStep();
    // Turns the start time into the ticks elapsed across the requested steps; 0 means the loop
    // never slept.
    if (step == 250) requestsEnded = GetTickCount() - requestsEnded;
    if (step == 1000) finished = GetTickCount();
  };
  testApplication().lastStep = 1000;
  uint64_t start = GetTickCount();
  host.run();
  EXPECT_EQ(requestsEnded, 0u) << "slept while steps were requested";
  // Over the remaining 750 unrequested steps, the clock must advance by at least 5.
  EXPECT_GE(finished - start, 5u) << "never slept again";
}

}  // namespace
