/*
 * Tests how the game library starts up, using a fake "game.dat" zipped from the `entries` map and
 * hooks that record every screen the library asks the game to make. The fixture fills `entries`
 * with the least that start-up reads: a resolution file with a search path, a two-language list,
 * and a picture font with no glyphs. A test edits that map and `unreadable`, then calls start(),
 * which writes the archive, starts the application and returns the fake time that passed. The made
 * screens live in one process-wide MadeScreens that the fixture resets at both ends. The archive
 * and LangInfo keep state across starts, so cases looping inside one test close and release them
 * between runs.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/io/D7zipInputStream.h"
#include "gamelib/GameLib.h"
#include "gamelib/LangInfo.h"
#include "platform/notices.h"
#include "platform/quit_signals.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "projects/gamelib/gamelib/GameCanvasScope.h"
#include "projects/gamelib/gamelib/ShownText.h"
#include "support/FreshChildren.h"
#include "support/Narrow.h"
#include "support/Thrown.h"
#include "win/lang/DSystem.h"

namespace tqm::gamelib {
namespace {

using io::D7zipInputStream;

// A null stream reads as "(null)", which the look-up table below uses for a missing resource.
// Otherwise bytes are taken until read() goes negative or available() reports 0, e.g. "bare" stops
// after its fourth byte instead of calling read() once more.
std::string readAll(DPtr<io::DInputStream> stream) {
  if (!stream) return "(null)";
  std::string bytes;
  for (int32_t c = stream->read(); c >= 0 && stream->available() >= 0; c = stream->read()) {
    bytes += static_cast<char>(c);
    if (stream->available() == 0) break;
  }
  return bytes;
}

// The screens the game would supply, by the kind that made them.
struct MadeScreens {
  // A second screen of the same kind overwrites the first, so only the latest one is kept.
  std::map<std::string, DPtr<RecordingScreen>> byKind;
  // Counted by the initGameStatics hook, so a test can check that the statics are made once per
  // start.
  int staticsMade = 0;
};
// Kept as a function-local static so the hooks, which capture nothing, can reach it.
MadeScreens& made() {
  static MadeScreens screens;
  return screens;
}

// `Kind` is one of the constexpr arrays below, so each kind becomes its own function that can
// stand as a hook without captures.
template <const char* Kind>
DPtr<GameScreen> makeScreen() {
  DPtr<RecordingScreen> screen = new RecordingScreen();
  made().byKind[Kind] = screen;
  return screen;
}

constexpr char kGame[] = "game";
constexpr char kLanguage[] = "language";
constexpr char kStartMessage[] = "start message";

class GameLibStartUpTest : public ::testing::Test {
 protected:
  GameLibStartUpTest() {
    // Drops the screens of any earlier test before the hooks can add new ones.
    made() = {};
    GameLib::s_gameHooks = {.newGame = &makeScreen<kGame>,
                            .initGameStatics = [] { ++made().staticsMade; },
                            .releaseGameStatics = nullptr,
                            .newLanguageScreen = &makeScreen<kLanguage>,
                            .newStartMessageScreen = &makeScreen<kStartMessage>};
    // Start-up turns "img" into "img/" and keeps "snd/", as WithoutAStoredLanguage... checks.
    entries["240x320.dat"] = "PATH=img;snd/\n";
    entries["lang.dat"] = utfLines({"LANG=English;Deutsch", "ID=en;de"});
    // The picture font start-up requires: a strip without glyphs.
    entries["img/font_0.png"] = plainPng(1, 1, 0xFFFFFFFF);
    // The count and spacing bytes, both zero: metrics for a strip with no glyphs.
    entries["img/font_0.dat"] = std::string(2, '\0');
  }
  // Without this, the next test would read the archive and language list this one opened.
  ~GameLibStartUpTest() override {
    D7zipInputStream::closeArchive();
    LangInfo::release();
    made() = {};
  }

  // Writes "game.dat" and starts the application; the fake milliseconds start-up took.
  int64_t start() {
    // With no entries no archive is written, so start-up finds none.
    if (!entries.empty()) {
      ZipBuilder zip;
      for (const auto& [name, bytes] : entries)
        zip.add({.name = name, .data = bytes, .wrongCrc = unreadable.count(name) > 0});
      scope.folder.writeFile("game.dat", zip.build());
    }
    // The fake clock, so the difference measures waits such as the splash rather than real time.
    const int64_t before = lang::DSystem::currentTimeMillis(0);
    scope.application->startApp();
    return lang::DSystem::currentTimeMillis(0) - before;
  }

  // Start-up ends the application with one message box naming `entry`, and nothing escapes.
  void expectEndNaming(const std::string& entry) {
    // Drops boxes from earlier steps so that exactly one is expected.
    platform::clearNotices();
    start();
    expectEndedNaming(entry);
  }
  void expectEndedNaming(const std::string& entry) {
    EXPECT_EQ(scope.application->isRunning(), 0);
    EXPECT_FALSE(GameLib::s_currentGame);
    ASSERT_EQ(platform::messageBoxes().size(), 1u);
    EXPECT_EQ(narrow(platform::messageBoxes()[0].text),
              "The game data \"game.dat\" is damaged: \"" + entry + "\" cannot be read.");
    EXPECT_EQ(narrow(platform::messageBoxes()[0].caption), "Error!");
  }

  // Entries whose CRC the archive refuses.
  std::set<std::string> unreadable;

  // Holds only while the current game came from these hooks or from a RecordingScreen subclass.
  RecordingScreen* current() { return static_cast<RecordingScreen*>(GameLib::s_currentGame.get()); }

  GameCanvasScope scope;
  std::map<std::string, std::string> entries;
};

// No "langid" file is written here, and two languages are listed, so the player must choose one
// first.
TEST_F(GameLibStartUpTest, WithoutAStoredLanguageTheLanguageScreenComesFirst) {
  start();
  ASSERT_TRUE(made().byKind.count(kLanguage));
  EXPECT_EQ(current(), made().byKind[kLanguage].get());
  EXPECT_EQ(current()->loads, 1);
  EXPECT_FALSE(made().byKind.count(kGame));
  EXPECT_EQ(scope.application->isRunning(), 1);
  // Start-up restarts the step clock at its end, so the first step is timed from here.
  EXPECT_EQ(GameLib::s_stepClock, lang::DSystem::currentTimeMillis(0));
  ASSERT_TRUE(GameLib::s_searchPath);
  ASSERT_EQ(GameLib::s_searchPath->length, 2);
  EXPECT_EQ(text(GameLib::s_searchPath[0]), "img/");
  EXPECT_EQ(text(GameLib::s_searchPath[1]), "snd/");
  EXPECT_EQ(text(GameLib::s_versionText), "v1.4.3");
  EXPECT_EQ(GameLib::s_logicalWidth, 240);
  // 240x320 maps to a logical 240x240, as in the table of TheLogicalSize... below.
  EXPECT_EQ(GameLib::s_logicalHeight, 240);
}

TEST_F(GameLibStartUpTest, AStoredLanguageOrASingleOneSkipsToTheSplashAndTheGame) {
  struct Case {
    const char* what;
    std::string langid;
    std::string languages;
  };
  const Case cases[] = {
      {"stored choice", std::string("\0\0\0\1", 4), "LANG=English;Deutsch"},
      {"one language", "", "LANG=English"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    made() = {};
    LangInfo::release();
    if (!test.langid.empty()) scope.folder.writeFile("langid", test.langid);
    entries["lang.dat"] = utfLines({test.languages, "ID=en;de"});
    // Both cases go through the splash, which holds start-up for at least kSplashMs of fake time.
    EXPECT_GE(start(), GameLib::kSplashMs) << "the splash stays a second";
    ASSERT_TRUE(made().byKind.count(kGame));
    EXPECT_EQ(current(), made().byKind[kGame].get());
    EXPECT_EQ(current()->loads, 1);
    EXPECT_EQ(made().staticsMade, 1);
    // Closed so the next start reads the rewritten "game.dat".
    D7zipInputStream::closeArchive();
    std::remove((scope.folder.path() / "langid").c_str());
  }
}

TEST_F(GameLibStartUpTest, TheStartMessageOptionShowsItInsteadOfTheSplash) {
  // A stored language, so start-up goes past the language screen.
  scope.folder.writeFile("langid", std::string("\0\0\0\0", 4));
  // A value written as "0x1" still sets the option, as the expectation on s_noAboutUrl shows.
  entries["dat/options.dat"] = utfLines({"SHOW_START_MESSAGE=1", "NO_ABOUT_URL=0x1"});
  EXPECT_LT(start(), GameLib::kSplashMs);
  EXPECT_EQ(current(), made().byKind[kStartMessage].get());
  EXPECT_TRUE(GameLib::s_showStartMessage);
  EXPECT_TRUE(GameScreen::s_noAboutUrl);
  EXPECT_FALSE(GameScreen::s_appExitButton);
}

TEST_F(GameLibStartUpTest, AnUnsupportedScreenShowsTheRefusalForTwoSecondsAndEnds) {
  // Only data for 320x240 exists while the screen is 240x320, so the resolution is refused.
  entries.erase("240x320.dat");
  entries["320x240.dat"] = "PATH=r208/\n";
  EXPECT_GE(start(), GameLib::kRefusalMs);
  EXPECT_FALSE(GameLib::s_resolutionSupported);
  EXPECT_EQ(scope.application->isRunning(), 0);
  EXPECT_FALSE(GameLib::s_currentGame);
  // The refusal comes before any screen is asked for.
  EXPECT_TRUE(made().byKind.empty());
}

TEST_F(GameLibStartUpTest, AResolutionFileWithoutASearchPathEndsTheStartUpNamingIt) {
  // A resolution file is damaged when it has no PATH, even though it reads.
  entries["240x320.dat"] = "SIZE=1\n";
  expectEndNaming("240x320.dat");
}

TEST_F(GameLibStartUpTest, AMissingPictureFontEndsTheStartUpNamingIt) {
  entries.erase("img/font_0.png");
  expectEndNaming("img/font_0.png");
}

// What start-up reads and the archive cannot give, and a language list without its codes, end it
// naming the entry: none of them may leave the game running without its options or languages.
TEST_F(GameLibStartUpTest, AnUnreadableStartUpEntryIsNamed) {
  struct Case {
    const char* what;
    std::string entry;
    std::optional<std::string> content;  // none: the entry as it is, unreadable
  };
  const Case cases[] = {
      {"options", "dat/options.dat", std::nullopt},
      // Bytes with a CRC of their own, whose first record claims 4,339 of them.
      {"options of other bytes", "dat/options.dat",
       std::string("\x10\xf3" "SHOW_START_MESSAGE=1\n") + std::string(34, '\x7f')},
      {"language list", "lang.dat", std::nullopt},
      {"language list without codes", "lang.dat", utfLines({"LANG=English;Deutsch"})},
      {"font picture", "img/font_0.png", std::nullopt},
      {"font metrics", "img/font_0.dat", std::nullopt},
  };
  // Gives the options case an entry to mark unreadable, since the fixture has none.
  entries["dat/options.dat"] = utfLines({"SHOW_START_MESSAGE=1"});
  // Every case starts from this full set, so only the one entry under test differs.
  const std::map<std::string, std::string> whole = entries;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    entries = whole;
    unreadable.clear();
    if (test.content)
      entries[test.entry] = *test.content;
    else
      unreadable.insert(test.entry);
    // Makes start-up read the language list again instead of keeping the last case's.
    LangInfo::release();
    expectEndNaming(test.entry);
    D7zipInputStream::closeArchive();
  }
}

// As when the language screen hands over to the game after start-up.
TEST_F(GameLibStartUpTest, AGameThatFailsToLoadLaterEndsTheApplicationNamingWhatItCouldNotUse) {
  // Notes the entry as damaged and then throws, which startGame must turn into the end of the
  // application with that name.
  struct FailingGame : RecordingScreen {
    void load() override {
      GameLib::noteDamagedEntry(u"img/game.pack.png");
      lang::throwException(lang::DExceptionCode::IO, u"test", 1);
    }
  };
  start();
  ASSERT_EQ(current(), made().byKind[kLanguage].get());
  platform::clearNotices();
  // Replaced after start(), so only the later startGame makes the failing game.
  GameLib::s_gameHooks.newGame = [] { return DPtr<GameScreen>(new FailingGame()); };
  GameLib::startGame();
  expectEndedNaming("img/game.pack.png");
}

// No loop serves a quit signal while the data loads: waits and reads give way to it instead, and
// what they leave unread is no damage. The start ends as a close would, without a message; a game
// that had loaded whole is released by the end, so that it saves what a close saves. Each case
// runs in a child, whose signals it changes.
TEST_F(GameLibStartUpTest, AQuitSignalWhileTheDataLoadsEndsTheRunWithoutTellingOfDamage) {
  // Raises SIGTERM and reads an entry as a screen of the game would, when it loads or ticks.
  struct SignalledScreen : RecordingScreen {
    SignalledScreen(bool raises, bool reads) : raises(raises), reads(reads) {}
    void load() override {
      RecordingScreen::load();
      if (raises) raise(SIGTERM);
      if (reads) GameLib::loadResource(u"img/font_0.dat");
    }
    void tick() override {
      RecordingScreen::tick();
      raise(SIGTERM);
      GameLib::loadResource(u"img/font_0.dat");
    }
    bool raises, reads;
  };
  // Static so the captureless hook lambdas inside the child can return them.
  static DPtr<SignalledScreen> s_language, s_game;
  struct Case {
    const char* what;
    bool languageStored;
    DPtr<SignalledScreen> language, game;  // null: the fixture's
    bool plays;
    int gameReleases;  // by the end
  };
  // The first case raises while the language screen loads; the second raises during the splash and
  // reads once the game loads; the third raises only when the game ticks, after a whole load, so
  // its one release comes from destroyApp.
  const Case cases[] = {
      {"the language screen loads", false, new SignalledScreen(true, true), nullptr, false, 0},
      {"the splash, then the game loads", true, new SignalledScreen(true, false),
       new SignalledScreen(false, true), false, 0},
      {"the game plays", true, nullptr, new SignalledScreen(false, false), true, 1},
  };
  FreshChildren fresh;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // The block runs in a child process. Failures collect in `wrong`, go to stderr, and turn the
    // exit code to 1, so one exit code of 0 stands for all the checks.
    EXPECT_EXIT(
        {
          platform::closeOnQuitSignals();
          s_language = test.language;
          s_game = test.game;
          if (s_language) GameLib::s_gameHooks.newLanguageScreen = [] { return DPtr<GameScreen>(s_language); };
          if (s_game) GameLib::s_gameHooks.newGame = [] { return DPtr<GameScreen>(s_game); };
          if (test.languageStored) scope.folder.writeFile("langid", std::string("\0\0\0\0", 4));
          const int64_t took = start();
          if (test.plays) {
            // One interval makes a step due, so the game ticks and raises the signal there.
            scope.clock.advance(GameLib::kStepInterval);
            scope.application->step();
          }
          std::string wrong;
          if (!platform::messageBoxes().empty())
            wrong += "told: " + narrow(platform::messageBoxes()[0].text) + "\n";
          if (scope.application->isRunning() != 0) wrong += "still running\n";
          // A signal that came before the splash ends it at once.
          if (test.language && took >= GameLib::kSplashMs) wrong += "the splash waited\n";
          scope.application->destroyApp(true);
          if (s_game && s_game->releases != test.gameReleases)
            wrong += "the game released " + std::to_string(s_game->releases) + " times\n";
          if (platform::runExitCode() != 0) wrong += "a failed run\n";
          std::fputs(wrong.c_str(), stderr);
          std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

TEST_F(GameLibStartUpTest, WithoutTheArchiveTheApplicationEndsAtOnce) {
  // Leaves start() with nothing to write, so no "game.dat" exists.
  entries.clear();
  start();
  EXPECT_EQ(scope.application->isRunning(), 0);
  EXPECT_TRUE(made().byKind.empty());
}

TEST_F(GameLibStartUpTest, LookUpTriesTheBareNameBeforeThePrefixesAndFilesLast) {
  // Prefixes "p/" then "q/", in that order.
  entries["240x320.dat"] = "PATH=p;q/\n";
  entries["both.txt"] = "bare";
  entries["p/both.txt"] = "prefixed";
  entries["q/deep.txt"] = "q";
  entries["p/deep.txt"] = "p";
  entries["p/archived.txt"] = "archive";
  entries["one.png"] = plainPng(3, 2, 0xFF00FF00);
  entries["one.jpg"] = "not an image";
  entries["two.jpg"] = "not an image";
  entries["p/two.png"] = plainPng(5, 4, 0xFF00FF00);
  entries["p/three.png"] = plainPng(7, 6, 0xFF00FF00);
  scope.folder.writeFile("loose.txt", "file");
  scope.folder.writeFile("q/loose2.txt", "file under q");
  scope.folder.writeFile("archived.txt", "file");
  scope.folder.writeFile("four.png", plainPng(1, 1, 0xFF00FF00));
  scope.folder.writeFile("langid", std::string("\0\0\0\0", 4));
  start();

  // "/both.txt" takes the bare name before "p/", "deep.txt" finds "p/" before "q/", "archived.txt"
  // takes the archive's "p/" entry over the loose file, and the loose files are found last,
  // "loose2.txt" under "q/".
  const std::map<std::string, std::string> resources = {
      {"/both.txt", "bare"},  {"deep.txt", "p"},          {"archived.txt", "archive"},
      {"/loose.txt", "file"}, {"loose2.txt", "file under q"}, {"missing.txt", "(null)"},
  };
  for (const auto& [name, content] : resources)
    EXPECT_EQ(readAll(GameLib::loadResource(DPtr<DString>(new DString(name.c_str())))), content)
        << name;

  // A leading slash with no extension tries ".png" first, so the 3-pixel-wide picture is chosen.
  DPtr<DImage> one = GameLib::loadImage(u"/one");
  ASSERT_TRUE(one) << "\".png\" before \".jpg\"";
  EXPECT_EQ(one->getWidth(), 3);
  // Cleared so the check below sees only what this load notes.
  GameLib::s_damagedEntry = nullptr;
  EXPECT_NE(raised([] { GameLib::loadImage(u"two"); }), 0)
      << "the bare \".jpg\" is chosen before \"p/two.png\", and it does not decode";
  EXPECT_EQ(text(GameLib::s_damagedEntry), "two.jpg");
  DPtr<DImage> three = GameLib::loadImage(u"three");
  ASSERT_TRUE(three);
  EXPECT_EQ(three->getWidth(), 7);
  // "four.png" exists only as a loose file.
  EXPECT_FALSE(GameLib::loadImage(u"four")) << "images never come from files";

  EXPECT_EQ(GameLib::getResourceSize(u"/both.txt"), 4);
  // The size look-up takes no search-path prefix.
  EXPECT_EQ(GameLib::getResourceSize(u"deep.txt"), -1) << "sizes take no prefix";
  EXPECT_TRUE(GameLib::resolutionDataExists(240, 320));
  EXPECT_FALSE(GameLib::resolutionDataExists(320, 240));
}

TEST(GameLibTest, TheLogicalSizeFollowsTheFirstMatchingRow) {
  struct Case {
    int32_t width, height, logicalWidth, logicalHeight;
  };
  const Case cases[] = {
      {240, 320, 240, 240}, {240, 240, 240, 208}, {480, 800, 480, 480}, {640, 240, 640, 640},
      {640, 480, 352, 352}, {800, 480, 352, 352}, {320, 480, 352, 352}, {320, 240, 240, 208},
      {320, 320, 320, 320}, {360, 640, 352, 352}, {400, 240, 400, 208}, {400, 480, 400, 400},
      {208, 208, 176, 176}, {208, 320, 240, 208}, {480, 272, 240, 240}, {480, 320, 240, 240},
      {480, 640, 480, 480}, {176, 220, 176, 176},
  };
  for (const Case& test : cases) {
    ScreenCanvas::s_screenWidth = test.width;
    ScreenCanvas::s_screenHeight = test.height;
    GameLib::computeLogicalSize();
    EXPECT_EQ(GameLib::s_logicalWidth, test.logicalWidth) << test.width << "x" << test.height;
    EXPECT_EQ(GameLib::s_logicalHeight, test.logicalHeight) << test.width << "x" << test.height;
  }
  // Resets the shared screen size so later tests start from zero.
  ScreenCanvas::s_screenWidth = ScreenCanvas::s_screenHeight = 0;
}

TEST(GameLibTest, TheApplicationAnswersItsTwoProperties) {
  GameCanvasScope scope;
  EXPECT_EQ(text(scope.application->getAppProperty(u"app.name")), "ZelvarOndel");
  EXPECT_EQ(text(scope.application->getAppProperty(u"start_fullscreen")), "true");
  EXPECT_EQ(text(scope.application->getAppProperty(u"MIDlet-Version")), "(null)");
  EXPECT_EQ(text(GameLib::getResolutionFileName(240, 320)), "/240x320.dat");
}

}  // namespace
}  // namespace tqm::gamelib
