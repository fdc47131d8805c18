/*
 * Tests that a game engine run leaves nothing behind when it ends early or an exception escapes
 * its loop. It also checks the order of calls logged by the test application and the sound device,
 * and when log files are written. HostScope runs the engine with a recording application whose
 * callbacks can throw or stop the run. expectEverythingReleased then probes each global the run
 * could have set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostScope.h"
#include "common/lang/DPrimitiveArray.h"
#include "graphics_common/microedition/lcdui/DImageFactory.h"
#include "raster/RasterLibrary.h"
#include "support/Thrown.h"
#include "win/AllocError.h"
#include "win/DebugPrintf.h"
#include "win/GameEngine.h"

namespace {

using tqm::host::GameEngine;
using tqm::lang::DExceptionCode::IllegalState;
using tqm::lang::DExceptionCode::NullPointer;
using Log = std::vector<std::string>;

// The log ends with these entries.
bool inOrderTail(const Log& log, const Log& tail) {
  // Compares only the last tail.size() entries; a log shorter than the tail fails instead of
  // reading before its start.
  return log.size() >= tail.size() && std::equal(tail.begin(), tail.end(), log.end() - tail.size());
}

// Nothing the run made is left: window, class, drivers, image factory, raster allocator,
// engine.
void expectEverythingReleased() {
  EXPECT_EQ(engineWindow(), nullptr);
  EXPECT_FALSE(engineClassRegistered());
  // Once the factory is gone, asking for its instance throws a null-pointer exception.
  EXPECT_EQ(thrownBy([] { tqm::microedition::lcdui::DImageFactory::instance(); }).code,
            NullPointer);
  EXPECT_EQ(rasterGetDefaultAllocator(), nullptr);
  EXPECT_EQ(GameEngine::s_instance, nullptr);
}

TEST(GameEngineFailureTest, RunsThatEndBeforeTheLoopReleaseWhatTheyMade) {
  struct Case {
    const char* name;
    const char16_t* commandLine;
  };
  // Each command line makes start-up fail after createMIDlet, before the loop starts.
  const Case cases[] = {
      {"the display cannot be set up", u"driver=extesc"},
      {"no raster graphics", u"/graphicsystem opengl_es"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    HostScope host;
    host.run(test.commandLine);
    // The sound device is never opened and startApp never runs, but sound still closes.
    EXPECT_EQ(host.log(), (Log{"sound.resume", "createMIDlet", "sound.close"}));
    expectEverythingReleased();
    EXPECT_TRUE(platform::messageBoxes().empty());
  }
}

TEST(GameEngineFailureTest, AThrowingDestroyAppStillReleasesEverything) {
  HostScope host;
  // destroyApp throws at the end of a run stopped after step 2; the log still ends with destroyApp
  // and then sound.close.
  testApplication().throwOnDestroy = true;
  testApplication().lastStep = 2;
  host.run();
  EXPECT_TRUE(inOrderTail(host.log(), {"destroyApp", "sound.close"}));
  expectEverythingReleased();
  EXPECT_TRUE(platform::messageBoxes().empty());
}

TEST(GameEngineFailureTest, AThrowingStartAppShutsDownWithoutAStep) {
  HostScope host;
  testApplication().throwOnStart = true;
  host.run();
  // destroyApp still runs after startApp throws, and no step entry appears.
  EXPECT_EQ(host.log(), (Log{"sound.resume", "createMIDlet", "sound.open null", "startApp",
                             "destroyApp", "sound.close"}));
  expectEverythingReleased();
}

TEST(GameEngineFailureTest, ExceptionsLeavingTheLoopEndTheRunWithTheEngineDestroyed) {
  struct Case {
    const char* name;
    void (*fail)();
    bool reported;
  };
  // A runtime exception ends the run silently. An allocation failure and any other thrown value
  // each bring one stop-icon error box. In every case destroyApp is not called.
  const Case cases[] = {
      {"runtime exception", [] { tqm::lang::throwException(IllegalState, u"Step", 1); }, false},
      {"allocation failure", [] { throw tqm::host::alloc_error(); }, true},
      {"anything else", [] { throw 42; }, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    HostScope host;
    testApplication().onStep = [&](RecordingApp&, int step) {
      // Throws only at step 2, from inside the loop.
      if (step == 2) test.fail();
    };
    host.run();
    // The sound device closes with the engine, so its thread never outlives the run.
    EXPECT_EQ(host.log().back(), "sound.close");
    EXPECT_EQ(testApplication().entries("destroyApp").size(), 0u);
    expectEverythingReleased();
    if (test.reported) {
      ASSERT_EQ(platform::messageBoxes().size(), 1u);
      EXPECT_EQ(platform::messageBoxes()[0].text, u"Run - unknown exception!");
      EXPECT_EQ(platform::messageBoxes()[0].caption, u"Error!");
      EXPECT_EQ(platform::messageBoxes()[0].type, MB_ICONSTOP);
    } else {
      EXPECT_TRUE(platform::messageBoxes().empty());
    }
  }
}

// The output log also takes the debug output: an exception's line, the host's print routine.
TEST(GameEngineFailureTest, LogFilesAreMadeOnlyWhenAskedFor) {
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked" : "not asked");
    HostScope host;
    // The presence of uselog.txt turns the logs on. The pre-written doutput.txt survives when they
    // are off and is replaced when they are on.
    if (asked) host.folder.writeFile("uselog.txt", "");
    host.folder.writeFile("doutput.txt", "old log");
    testApplication().onStart = [](RecordingApp& app) {
      // The runtime's debug output as the program has it, not the scope's capture.
      tqm::lang::DebugSink captured = tqm::lang::setDebugSink(nullptr);
      try {
        tqm::lang::throwException(IllegalState, u"src", 7);
      } catch (const tqm::lang::DExceptionBase&) {
      }
      tqm::lang::setDebugSink(std::move(captured));
      tqm::host::debugPrintf(u"%s\r\n", u"printed");
      tqm::host::hostOutputStream()->write(new tqm::lang::DbyteArray(2, 0, 'h', 'i'));
      tqm::host::hostErrorStream()->write('!');
      app.notifyDestroyed();
    };
    host.run();
    // Each log starts with the UTF-8 byte order mark, then holds the exception line, the printed
    // line and the two raw bytes written to the output stream.
    EXPECT_EQ(host.folder.readFile("doutput.txt"),
              asked ? "\xEF\xBB\xBFsrc(7) : Exception DIllegalStateException(0x5000100)\r\n"
                      "printed\r\nhi"
                    : "old log");
    EXPECT_EQ(std::filesystem::exists(host.folder.path() / "derror.txt"), asked);
    EXPECT_EQ(host.folder.readFile("derror.txt"), asked ? "\xEF\xBB\xBF!" : "");
    // The output stream is gone once the run ends.
    EXPECT_EQ(tqm::host::hostOutputStream(), nullptr);
    // The display library's log sits beside them, and nowhere else.
    const std::string displayLog = host.folder.readFile("display.log");
    EXPECT_EQ(std::filesystem::exists(host.folder.path() / "display.log"), asked);
    EXPECT_EQ(displayLog.find("Initializing display...") != std::string::npos, asked) << displayLog;
    EXPECT_FALSE(std::filesystem::exists(host.displayLogPath()));
  }
}

TEST(GameEngineFailureTest, ALogFileThatCannotBeMadeFailsTheStartUp) {
  HostScope host;
  host.folder.writeFile("uselog.txt", "");
  // A directory named derror.txt stops the error log from being made as a file. Start-up then
  // fails after sound opens: startApp is skipped, but destroyApp and sound.close still run.
  std::filesystem::create_directory(host.folder.path() / "derror.txt");
  host.run();
  EXPECT_EQ(host.log(),
            (Log{"sound.resume", "createMIDlet", "sound.open null", "destroyApp", "sound.close"}));
  expectEverythingReleased();
}

}  // namespace
