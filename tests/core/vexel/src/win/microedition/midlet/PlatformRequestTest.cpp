#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "core/vexel/src/win/TestApplication.h"
#include "platform/phone.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/threads.h"
#include "support/DesktopOpener.h"
#include "support/DisplayDeviceScope.h"
#include "support/FakeClockScope.h"
#include "support/Patience.h"
#include "support/TempProgramFolder.h"

namespace {

// A fake clock, installed for its lifetime, that tells when the thread that made it has read it
// at a time.
class WatchedClock : public platform::FakeClock {
 public:
  WatchedClock() : m_previous(platform::setClock(this)) {}
  ~WatchedClock() override { platform::setClock(m_previous); }
  WatchedClock(const WatchedClock&) = delete;
  WatchedClock& operator=(const WatchedClock&) = delete;

  uint64_t elapsedMicroseconds() override {
    const uint64_t now = FakeClock::elapsedMicroseconds();
    if (now >= m_awaited && std::this_thread::get_id() == m_reader) m_read = true;
    return now;
  }
  // Moves the clock on to `milliseconds` and waits until it has been read there.
  void moveToAndAwaitRead(uint64_t milliseconds) {
    m_awaited = milliseconds * 1000;
    advance(milliseconds - FakeClock::elapsedMicroseconds() / 1000);
    eventually([&] { return m_read.load(); });
  }

 private:
  platform::Clock* m_previous;
  const std::thread::id m_reader = std::this_thread::get_id();
  std::atomic<uint64_t> m_awaited{UINT64_MAX};
  std::atomic<bool> m_read{false};
};

// The process handles `signal` with `handler` for the scope's lifetime.
class SignalDispositionScope {
 public:
  SignalDispositionScope(int signal, void (*handler)(int)) : m_signal(signal) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &m_previous);
  }
  ~SignalDispositionScope() { sigaction(m_signal, &m_previous, nullptr); }
  SignalDispositionScope(const SignalDispositionScope&) = delete;
  SignalDispositionScope& operator=(const SignalDispositionScope&) = delete;

 private:
  int m_signal;
  struct sigaction m_previous {};
};

// The calling thread blocks `signals` for the scope's lifetime.
class BlockedSignalScope {
 public:
  explicit BlockedSignalScope(std::initializer_list<int> signals) {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal : signals) sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &m_previous);
  }
  ~BlockedSignalScope() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
  BlockedSignalScope(const BlockedSignalScope&) = delete;
  BlockedSignalScope& operator=(const BlockedSignalScope&) = delete;

 private:
  sigset_t m_previous;
};

// The bit of `signal` in the signal sets of /proc/<pid>/status.
uint64_t signalBit(int signal) { return uint64_t{1} << (signal - 1); }

class PlatformRequestTest : public testing::Test {
 protected:
  PlatformRequestTest() : app(new RecordingApp()) { platform::clearShellRequests(); }
  ~PlatformRequestTest() override {
    platform::setShellFailure(0);
    platform::clearShellRequests();
    app.release();
    tqm::microedition::midlet::DMIDlet::s_instance.release();
  }

  bool request(const char16_t* url) {
    return app->platformRequest(url ? DPtr<DString>(url) : nullptr);
  }

  DPtr<RecordingApp> app;
};

TEST_F(PlatformRequestTest, AddressesGoToTheDesktopByTheirPrefix) {
  struct Case {
    const char16_t* url;
    DWORD failure;
    bool result;
    const char16_t* opened;  // null: nothing handed to the desktop
  };
  const Case cases[] = {
      {nullptr, 0, false, nullptr},
      {u"http://example.com/", 0, true, u"http://example.com/"},
      {u"https://example.com/", 0, true, u"https://example.com/"},
      {u"mailto:someone@example.com", 0, true, u"mailto:someone@example.com"},
      // Refused when nothing on the desktop takes it.
      {u"http://example.com/", ERROR_NO_ASSOCIATION, false, u"http://example.com/"},
      {u"mailto:someone@example.com", ERROR_NO_ASSOCIATION, false, u"mailto:someone@example.com"},
      {u"HTTP://example.com/", 0, false, nullptr},
      {u"ftp://example.com/", 0, false, nullptr},
      {u"sapps://", 0, false, nullptr},
      {u"sapps://store/item", 0, true, nullptr},
      {u"gmm://place", 0, true, u"place"},
      {u"gmm://place", static_cast<DWORD>(ERROR_FILE_NOT_FOUND), false, u"place"},
      {u"gmm://place", ERROR_NO_ASSOCIATION, false, u"place"},
      {u"gmm://place", 5, true, u"place"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(narrowText(test.url ? DPtr<DString>(test.url) : nullptr) + " failing with " +
                 std::to_string(test.failure));
    platform::clearShellRequests();
    platform::setShellFailure(test.failure);
    EXPECT_EQ(request(test.url), test.result);
    if (test.opened)
      EXPECT_EQ(platform::shellRequests(), std::vector<std::u16string>{test.opened});
    else
      EXPECT_TRUE(platform::shellRequests().empty());
  }
}

// The phone library is bound for the rest of the run once a request finds it, so the sequence
// runs in a child process that starts with nothing bound, however often the test runs.
TEST_F(PlatformRequestTest, PhoneNumbersGoToThePhoneOnceItIsThere) {
  const pid_t child = fork();
  if (child == 0) {
    DeviceProfile withoutPhone;
    DeviceProfile withPhone;
    withPhone.libraries.insert(u"phone.dll");
    int failures = 0;
    {
      DisplayDeviceScope device(withoutPhone);
      failures |= request(u"tel:+4412345") ? 1 : 0;
    }
    DisplayDeviceScope device(withPhone);
    const size_t before = platform::phoneCalls().size();
    failures |= request(u"tel:+4412345") ? 0 : 2;
    failures |= platform::phoneCalls().size() == before + 1 ? 0 : 4;
    failures |= !platform::phoneCalls().empty() && platform::phoneCalls().back() == u"+4412345" ? 0 : 8;
    _exit(failures);
  }
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // 1: refused without the phone; 2: placed once it is there; 4: one call; 8: its number.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The desktop's opener is started without a shell: the address is one argument, never a
// command line.
TEST_F(PlatformRequestTest, TheDesktopOpenerGetsTheAddressAsItsOneArgument) {
  TempProgramFolder bin;
  const std::string output = (bin.path() / "opened.txt").string();
  writeOpener(bin.path(), "printf '%s|%s' \"$#\" \"$1\" > \"" + output + ".part\"\n/bin/mv \"" +
                             output + ".part\" \"" + output + "\"");
  {
    DesktopScope desktop(bin.path());
    EXPECT_TRUE(request(u"http://example.com/a b;touch injected&x=$(id)"));
  }
  HeldOpener::waitUntil([&] { return std::filesystem::exists(output); });
  EXPECT_EQ(bin.readFile("opened.txt"), "1|http://example.com/a b;touch injected&x=$(id)");
  EXPECT_FALSE(std::filesystem::exists(bin.path() / "injected"));
}

// The desktop refuses as its opener does: none at all, or one that ends saying why or by a
// signal, however long it takes on a busy machine (the clock stands still here).
TEST_F(PlatformRequestTest, TheDesktopRefusesAsItsOpenerDoes) {
  struct Case {
    const char* opener;  // the script's commands; null: no opener
    bool opened;
    DWORD error;
  };
  const Case cases[] = {
      {nullptr, false, ERROR_NO_ASSOCIATION},
      {"/bin/sleep 0.3; exit 3", false, ERROR_NO_ASSOCIATION},  // no program takes it
      {"exit 4", false, ERROR_NO_ASSOCIATION},                  // the program failed
      {"exit 2", false, static_cast<DWORD>(ERROR_FILE_NOT_FOUND)},
      {"kill -9 $$", false, ERROR_NO_ASSOCIATION},
      {"exit 0", true, 0},
  };
  FakeClockScope clock;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.opener ? test.opener : "no opener");
    TempProgramFolder bin;
    if (test.opener) writeOpener(bin.path(), test.opener);
    DesktopScope desktop(bin.path());
    EXPECT_EQ(request(u"http://example.com/"), test.opened);
    if (!test.opened) {
      EXPECT_EQ(GetLastError(), test.error);
    }
  }
}

// A plain opener waits for the browser it started, so a request waits three seconds of the clock
// for a refusal: one that comes at 2.9 s is told, and an opener still running at 3 s has found a
// program. The opener decides only once the request has read the clock at that time.
TEST_F(PlatformRequestTest, TheOpenerHasThreeSecondsOfTheClockToRefuse) {
  struct Case {
    uint64_t decidedAtMs;
    bool opened;
  };
  const Case cases[] = {{2900, false}, {3000, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE("refusing at " + std::to_string(test.decidedAtMs) + " ms");
    WatchedClock clock;
    TempProgramFolder bin;
    HeldOpener opener(bin.path(), "exit 3");
    DesktopScope desktop(bin.path());
    std::thread decide([&] {
      opener.awaitStart();
      clock.moveToAndAwaitRead(test.decidedAtMs);
      opener.release();
    });
    EXPECT_EQ(request(u"http://example.com/"), test.opened);
    if (!test.opened) {
      EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);
    }
    decide.join();
  }
}

// Started with SIGCHLD ignored, which a launcher can pass on, the program cannot learn how its
// opener ended: that is no success, even from an opener that took the address.
TEST_F(PlatformRequestTest, AnOpenerWhoseEndCannotBeLearntHasRefused) {
  FakeClockScope clock;
  TempProgramFolder bin;
  writeOpener(bin.path(), "exit 0");
  DesktopScope desktop(bin.path());
  SignalDispositionScope endsUnseen(SIGCHLD, SIG_IGN);
  EXPECT_FALSE(request(u"http://example.com/"));
  EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);

  HANDLE opener = nullptr;
  ASSERT_TRUE(app->platformRequest(u"http://example.com/", &opener));
  ASSERT_NE(opener, nullptr);
  EXPECT_EQ(WaitForSingleObject(opener, 60000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(opener, &code));
  EXPECT_NE(code, 0u);
  EXPECT_NE(code, STILL_ACTIVE);
  EXPECT_TRUE(CloseHandle(opener));
}

// The opener, and the browser it starts, begin with the signals as a program started afresh:
// not SIGPIPE ignored, as this program has it and exec would pass it on, nor what the requesting
// thread blocks.
TEST_F(PlatformRequestTest, TheOpenerStartsWithTheSignalsAtTheirDefaults) {
  FakeClockScope clock;
  TempProgramFolder bin;
  writeOpener(bin.path(), "while read -r key value; do\n"
                          "  case $key in SigIgn:|SigBlk:) echo \"$key $value\";; esac\n"
                          "done < /proc/self/status > '" +
                              (bin.path() / "signals.txt").string() + "'");
  DesktopScope desktop(bin.path());
  SignalDispositionScope pipeIgnored(SIGPIPE, SIG_IGN);
  BlockedSignalScope blocked({SIGTERM, SIGPIPE});
  ASSERT_TRUE(request(u"http://example.com/"));
  std::map<std::string, uint64_t> sets;
  std::istringstream lines(bin.readFile("signals.txt"));
  std::string key;
  std::string hex;
  while (lines >> key >> hex) sets[key] = std::stoull(hex, nullptr, 16);
  ASSERT_EQ(sets.size(), 2u) << bin.readFile("signals.txt");
  EXPECT_EQ(sets["SigIgn:"] & signalBit(SIGPIPE), 0u) << "SIGPIPE ignored";
  EXPECT_EQ(sets["SigBlk:"], 0u) << "signals blocked";
}

// Given the place for it, a request hands the opener over at once, before it has decided, and
// the caller reads the verdict from its exit code.
TEST_F(PlatformRequestTest, TheOpenerIsHandedOverUndecided) {
  struct Case {
    const char* then;
    DWORD exitCode;
  };
  const Case cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -9 $$", 128 + 9}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.then);
    TempProgramFolder bin;
    HeldOpener held(bin.path(), test.then);
    DesktopScope desktop(bin.path());
    HANDLE opener = nullptr;
    ASSERT_TRUE(app->platformRequest(u"http://example.com/", &opener));
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(held.awaitStart());
    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(opener, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(GetExitCodeProcess(opener, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    ASSERT_TRUE(held.release());
    EXPECT_EQ(WaitForSingleObject(opener, 60000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(opener, &code));
    EXPECT_EQ(code, test.exitCode);
    EXPECT_TRUE(CloseHandle(opener));
  }
}

// No opener to follow: none could be started, or the desktop is not asked (no screen).
TEST_F(PlatformRequestTest, WithoutAnOpenerNothingIsHandedOver) {
  TempProgramFolder bin;
  HANDLE opener = INVALID_HANDLE_VALUE;
  {
    DesktopScope desktop(bin.path());
    EXPECT_FALSE(app->platformRequest(u"http://example.com/", &opener));
    EXPECT_EQ(opener, nullptr);
  }
  opener = INVALID_HANDLE_VALUE;
  EXPECT_TRUE(app->platformRequest(u"http://example.com/", &opener));
  EXPECT_EQ(opener, nullptr);
  EXPECT_EQ(platform::shellRequests().size(), 2u);
}

}  // namespace
