#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "platform/device.h"
#include "platform/notices.h"
#include "platform/shell.h"
#include "platform/time.h"
#include "projects/zelvar/src/zelvar/application/LoadedGame.h"
#include "projects/zelvar/src/zelvar/application/ShownTexts.h"
#include "support/DesktopOpener.h"
#include "support/DeviceScope.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/AppSteps.h"
#include "zelvar/application/LanguageTexts.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/Particles.h"

#ifdef GAME_DATA
namespace app_test {
namespace {

using zelvar::GameBGBuble;

int64_t now() { return tqm::lang::DSystem::currentTimeMillis(0); }

// Where every bubble is and which picture it shows.
std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> bubbles() {
  std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> state;
  for (int32_t i = 0; i < Game::s_bubbles->length; ++i) {
    const DPtr<GameBGBuble> bubble = Game::s_bubbles[i];
    state.emplace_back(bubble->m_image, bubble->m_x, bubble->m_y, bubble->m_phase);
  }
  return state;
}

std::string unlocks(const DPtr<GameMenu>& list) {
  std::string text;
  for (int32_t i = 0; i < list->itemCount(); ++i) text += list->itemOn[i] ? '1' : '0';
  return text;
}

void openLevels(const DPtr<GameMenu>& list, int32_t count) {
  for (int32_t i = 0; i < list->itemCount(); ++i) list->itemOn[i] = i < count;
}

class StateMachineTest : public LoadedGameTest {
 protected:
  // Play until the ball waits on the paddle or is in play.
  void playUntilReady() {
    for (int32_t i = 0; i < 400 && Game::s_gameState != zelvar::GS_READY &&
                        Game::s_gameState != zelvar::GS_PLAYING;
         ++i)
      tick();
    ASSERT_TRUE(Game::s_gameState == zelvar::GS_READY || Game::s_gameState == zelvar::GS_PLAYING);
  }
  // A fresh run's options page, from the main menu of two languages.
  void openOptions() {
    start();
    toMainMenu();
    choose(Game::s_mainMenu, zelvar::kCommandOptions);
    ASSERT_EQ(Game::s_appState, zelvar::STATE_OPTIONS);
  }
};

// Entering play loads the play pictures and entering a menu from play the menu pictures; each
// switch is a tick of its own, in which neither the screen, the bubbles nor the music move.
TEST_F(StateMachineTest, AnImageSetSwitchTickDoesNothingElse) {
  start();
  toMainMenu(true);
  startFirstLevel();
  const int32_t gameState = Game::s_gameState;
  tick();
  EXPECT_TRUE(Game::s_playImagesLoaded);
  EXPECT_FALSE(Game::s_menuImagesLoaded) << "the menu set makes room for the play set";
  EXPECT_EQ(Game::s_gameState, gameState) << "play has not stepped";
  tick();
  EXPECT_NE(Game::s_gameState, gameState);
  playUntilReady();

  scope.application->pauseApp();
  ASSERT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);
  ASSERT_TRUE(Game::s_restartMenuMusic);
  GameBGBuble::spawnAt(120, 200);
  const auto bubblesBefore = bubbles();
  flags().fire = true;
  tick();
  EXPECT_TRUE(Game::s_menuImagesLoaded);
  EXPECT_EQ(zelvar::Game::s_lostTime, now());
  EXPECT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);
  EXPECT_TRUE(flags().fire) << "the menu has not read its input";
  EXPECT_TRUE(Game::s_restartMenuMusic) << "the menu music has not started";
  EXPECT_EQ(bubbles(), bubblesBefore);
  flags().fire = false;
  tick();
  EXPECT_FALSE(Game::s_restartMenuMusic);
  EXPECT_NE(bubbles(), bubblesBefore);
}

// A pause puts the main menu up on "continue"; continuing goes on with the same level where it
// stood, with the player's keys and without catching up the time spent in the menu.
TEST_F(StateMachineTest, ContinueResumesTheGameInProgress) {
  start();
  toMainMenu(true);
  startFirstLevel();
  playUntilReady();
  const int32_t levelIndex = Game::s_levelIndex;
  const int32_t gameState = Game::s_gameState;
  const int32_t returnState = Game::s_returnState;

  scope.application->pauseApp();
  EXPECT_TRUE(Game::s_mainMenu->itemOn[zelvar::kCommandContinue]);
  settle(Game::s_mainMenu, zelvar::kCommandContinue);
  scope.clock.advance(5000);
  press(&ActionFlags::fire);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_PLAYING);
  EXPECT_EQ(GameLib::s_stepClock, now()) << "the time in the menu is not caught up";
  EXPECT_EQ(ScreenCanvas::s_canvas->getKeySet(), 1);
  EXPECT_TRUE(Game::s_backgroundAnimOn);
  EXPECT_EQ(Game::s_returnState, returnState);
  tick(2);
  EXPECT_EQ(Game::s_levelIndex, levelIndex);
  EXPECT_EQ(Game::s_gameState, gameState) << "the level goes on; it does not start again";
}

// Without a game in progress continue plays the last open level of the chosen list, and does
// nothing when the whole list is open.
TEST_F(StateMachineTest, ContinueWithoutAGameStartsTheLastOpenLevel) {
  start();
  toMainMenu();
  openLevels(Game::s_levelMenuA, Game::s_levelMenuA->itemCount());
  choose(Game::s_mainMenu, 1);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);

  openLevels(Game::s_levelMenuA, 3);
  choose(Game::s_mainMenu, 1);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_PLAYING);
  EXPECT_EQ(Game::s_returnState, zelvar::STATE_MAIN_MENU);
  EXPECT_EQ(Game::s_levelMenu, Game::s_levelMenuA);
  tick(3);
  EXPECT_EQ(Game::s_levelIndex, 2) << "the level after index 1, which the new game advances to";
}

TEST_F(StateMachineTest, TheRightSoftKeyFirstGoesToExitThenAsks) {
  start();
  toMainMenu();
  const int32_t last = Game::s_mainMenu->itemCount() - 1;
  press(&ActionFlags::rightSoft);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);
  settle(Game::s_mainMenu, last);
  press(&ActionFlags::rightSoft);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_CONFIRM_EXIT);
  press(&ActionFlags::rightSoft);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU) << "no: back to the menu";
}

// With a single language the language item goes, and without an about address the web-site
// item: the visible items still run their own commands.
TEST_F(StateMachineTest, TheMainMenuWithOneLanguageAndNoAboutAddress) {
  copyArchive({{"lang.dat", "lanX.dat"}, {"dat/options.dat", "dat/optioXs.dat"}});
  scope.folder.writeFile("lang.dat", tableRecords({"LANG=English", "ID=en"}));
  scope.folder.writeFile("dat/options.dat", tableRecords({"SHOW_START_MESSAGE=1", "NO_ABOUT_URL=1",
                                                          "APP_EXIT_BUTTON=0"}));
  startCopied();
  toMainMenu();
  const auto all = labelsOf(zelvar::loadLanguageTable()->getString(u"MENU_MAIN"));
  ASSERT_EQ(all.size(), 9u);
  EXPECT_THAT(labelsOf(Game::s_mainMenu),
              ::testing::ElementsAre(all[0], all[1], all[3], all[4], all[5], all[6], all[8]));
  // A menu page takes keys only at rest.
  const struct {
    int32_t item;
    int32_t state;
    bool ActionFlags::*leave;
    const DPtr<GameMenu>* page;
  } commands[] = {
      {2, zelvar::STATE_OPTIONS, &ActionFlags::rightSoft, &Game::s_optionsMenu},
      {4, zelvar::STATE_HELP, &ActionFlags::fire, nullptr},
      {5, zelvar::STATE_ABOUT, &ActionFlags::fire, nullptr},
      {6, zelvar::STATE_CONFIRM_EXIT, &ActionFlags::rightSoft, nullptr},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.item);
    choose(Game::s_mainMenu, command.item);
    EXPECT_EQ(Game::s_appState, command.state);
    tick();
    if (command.page) settle(*command.page);
    press(command.leave);
    ASSERT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);
  }
}

// A table that declares the sound absent keeps it off for the run: neither the prompt's yes nor
// the sound option enables it.
TEST_F(StateMachineTest, SoundDeclaredAbsentStaysOff) {
  replaceTableLine("en", "SPRESENT=TRUE", "SPRESENT=FALSE");
  startCopied();
  ASSERT_FALSE(Game::s_soundPresent);
  toMainMenu(true);
  EXPECT_FALSE(Game::s_soundManager->isEnabled());
  EXPECT_FALSE(Game::s_optionsMenu->itemOn[0]) << "the sound item shows it off";
  choose(Game::s_mainMenu, zelvar::kCommandOptions);
  choose(Game::s_optionsMenu, 0);
  EXPECT_FALSE(Game::s_soundManager->isEnabled());
  EXPECT_FALSE(Game::s_optionsMenu->itemOn[0]);
}

// With one external pack the level-set list still names two: the second is ignored.
TEST_F(StateMachineTest, ALevelSetWithoutItsPackIsIgnored) {
  copyArchive({{"dat/external_1.zl2", "dat/externaX_1.zl2"}});
  startCopied();
  ASSERT_EQ(Game::s_worldCount, 1);
  toMainMenu();
  choose(Game::s_mainMenu, zelvar::kCommandNewGame);
  ASSERT_EQ(Game::s_appState, zelvar::STATE_WORLD_SELECT);
  const int32_t back = Game::s_worldMenu->itemCount() - 1;
  ASSERT_GT(back, 3) << "two sets, two packs and back";
  choose(Game::s_worldMenu, 3);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_WORLD_SELECT);
  EXPECT_EQ(Game::s_worldIndex, -1);
  choose(Game::s_worldMenu, 2);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_LEVEL_SELECT);
  EXPECT_EQ(Game::s_worldIndex, 0);
  EXPECT_EQ(Game::s_levelMenu.get(), DPtr<GameMenu>(Game::s_packLevelMenus[0]).get());
}

int32_t activeParticles() {
  int32_t count = 0;
  for (int32_t i = 0; i < zelvar::kParticleCount; ++i)
    count += Game::s_particles[i][zelvar::kParticleActive] != 0;
  return count;
}

// A stylus device: sound is item 0, and the control item does nothing without a tilt sensor.
TEST_F(StateMachineTest, TheOptionsOnATouchScreen) {
  ASSERT_NO_FATAL_FAILURE(openOptions());
  const DPtr<GameMenu>& options = Game::s_optionsMenu;
  const int32_t n = options->itemCount();

  choose(options, 0);
  EXPECT_TRUE(Game::s_soundManager->isEnabled());
  EXPECT_TRUE(options->itemOn[0]);
  choose(options, 0);
  EXPECT_FALSE(Game::s_soundManager->isEnabled());
  EXPECT_FALSE(options->itemOn[0]);

  const bool control = options->itemOn[n - 4];
  choose(options, n - 4);
  EXPECT_EQ(options->itemOn[n - 4], control);
  EXPECT_FALSE(Game::s_pointerFollow || Game::s_tiltControl);

  // The statics hold the inverse of their option.
  const struct {
    const char* what;
    int32_t index;
    bool& off;
  } switches[] = {{"particles", n - 3, Game::s_particlesOff},
                  {"background objects", n - 2, Game::s_bgObjectsOff}};
  for (const auto& option : switches) {
    SCOPED_TRACE(option.what);
    ASSERT_TRUE(options->itemOn[option.index]);
    choose(options, option.index);
    EXPECT_FALSE(options->itemOn[option.index]);
    EXPECT_TRUE(option.off);
    choose(options, option.index);
    EXPECT_TRUE(options->itemOn[option.index]);
    EXPECT_FALSE(option.off);
  }
  zelvar::spawnParticles(5, 100, 100);
  ASSERT_GT(activeParticles(), 0);
  choose(options, n - 3);
  EXPECT_EQ(activeParticles(), 0) << "switching particles off clears them at once";

  choose(options, n - 1);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);
  EXPECT_EQ(settingsRecord()[3], 0) << "the options are saved on leaving";
}

// Settings reset from a damaged store switch the sound off, as a store without a record does;
// the volumes beside the sound switch on a touch screen keep their labels.
TEST_F(StateMachineTest, AfterASettingsResetTheOptionsShowEveryLabel) {
  platform::clearNotices();
  scope.folder.writeFile("rms/CFG", std::string("\x00\x00\x00\x01\x00\x00", 6));
  ASSERT_NO_FATAL_FAILURE(openOptions());
  ASSERT_EQ(platform::messageBoxes().size(), 1u) << "the reset was told";
  const DPtr<GameMenu>& options = Game::s_optionsMenu;
  const std::vector<std::u16string> labels = labelsOf(options);
  for (int32_t i = 0; i < options->itemCount(); ++i) {
    SCOPED_TRACE(i);
    if (options->isValueItem(i)) {
      EXPECT_EQ(units(options->labelOf(i)), labels[static_cast<size_t>(i)]);
    }
  }
}

// A device with keys and no stylus: item 0 opens the key screen, and the control item switches
// pointer following.
TEST_F(StateMachineTest, TheOptionsWithKeys) {
  DeviceScope device(*devicePreset("smartphone"));
  tqm::lang::DSystem::resetTouchScreenAnswer();
  ASSERT_NO_FATAL_FAILURE(openOptions());
  const DPtr<GameMenu>& options = Game::s_optionsMenu;
  const int32_t n = options->itemCount();

  choose(options, 1);
  EXPECT_TRUE(Game::s_soundManager->isEnabled());
  EXPECT_TRUE(options->itemOn[1]);

  const bool control = options->itemOn[n - 4];
  choose(options, n - 4);
  EXPECT_NE(options->itemOn[n - 4], control);
  EXPECT_EQ(Game::s_pointerFollow, !control);

  settle(options);
  press(&ActionFlags::rightSoft);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);
  EXPECT_EQ(settingsRecord()[2], control ? 0 : 1) << "saved by the back key too";

  choose(Game::s_mainMenu, 3);
  ASSERT_TRUE(options->itemOn[0]) << "the device has keys to assign";
  choose(options, 0);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_KEY_CONFIG);
  EXPECT_EQ(Game::s_returnState, zelvar::STATE_OPTIONS);
}

// The result page after a level: a won level opens the next one if the list has one; the record
// is written after every result.
TEST_F(StateMachineTest, AWonLevelUnlocksTheNextAndSaves) {
  start();
  toMainMenu();
  const DPtr<GameMenu>& list = Game::s_levelMenuA;
  const int32_t count = list->itemCount();
  const std::string open2 = "11" + std::string(count - 2, '0');
  const std::string open3 = "111" + std::string(count - 3, '0');
  const std::string all(count, '1');
  const struct {
    const char* what;
    int32_t levelIndex;
    bool won;
    int32_t open;
    std::string unlocked;
  } cases[] = {
      {"won", 1, true, 2, open3},
      {"lost", 1, false, 2, open2},
      {"the last level won", count - 1, true, count, all},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    openLevels(list, test.open);
    Game::s_levelMenu = list;
    Game::s_levelIndex = test.levelIndex;
    Game::s_levelWon = test.won;
    Game::s_appState = zelvar::STATE_LEVEL_RESULT;
    Game::s_returnState = zelvar::STATE_MAIN_MENU;
    tick();
    press(&ActionFlags::fire);
    EXPECT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);
    EXPECT_EQ(unlocks(list), test.unlocked);
    std::string stored;
    for (char byte : settingsRecord().substr(5, count)) stored += byte ? '1' : '0';
    EXPECT_EQ(stored, test.unlocked);
  }
}

// After a lost level: yes plays it again from a score of 0, no leaves play for the menu. The
// prompt comes from play, so its first tick brings the menu pictures back.
TEST_F(StateMachineTest, TheRestartPromptReplaysTheLevelOrLeaves) {
  start();
  toMainMenu();
  startFirstLevel();
  tick();
  ASSERT_FALSE(Game::s_menuImagesLoaded);
  const struct {
    const char* what;
    bool ActionFlags::*answer;
    int32_t levelIndex;
    int32_t score;
    int32_t gameState;
  } cases[] = {
      {"yes", &ActionFlags::leftSoft, 2, 0, zelvar::GS_NEW_GAME},
      {"no", &ActionFlags::rightSoft, 3, 700, zelvar::GS_TO_MENU},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    Game::s_appState = zelvar::STATE_CONFIRM_RESTART;
    Game::s_returnState = zelvar::STATE_PLAYING;
    Game::s_levelIndex = 3;
    Game::s_score = 700;
    Game::s_levelStartScore = 500;
    flags().*test.answer = true;
    if (!Game::s_menuImagesLoaded) {
      tick();
      EXPECT_TRUE(Game::s_menuImagesLoaded);
      EXPECT_EQ(Game::s_appState, zelvar::STATE_CONFIRM_RESTART) << "not answered yet";
    }
    tick();
    EXPECT_EQ(Game::s_appState, zelvar::STATE_PLAYING);
    EXPECT_EQ(Game::s_levelIndex, test.levelIndex);
    EXPECT_EQ(Game::s_score, test.score);
    EXPECT_EQ(Game::s_gameState, test.gameState);
    if (test.gameState == zelvar::GS_NEW_GAME) {
      EXPECT_EQ(Game::s_levelStartScore, 0);
    }
    tick();  // play takes over again
  }
}

// "Web site", yes: once the desktop takes the address the game closes for the browser; when
// nothing takes it the game stays on the main menu and tells the player why, in the player's
// language, as a warning.
struct WebSiteCase {
  const char* language;
  std::string langid;  // the stored choice
  std::u16string title;
  std::u16string told;
};

void PrintTo(const WebSiteCase& c, std::ostream* os) { *os << c.language; }

class WebPromptTest : public StateMachineTest {
 protected:
  void TearDown() override {
    platform::setShellFailure(0);
    platform::clearShellRequests();
    StateMachineTest::TearDown();
  }
  void answerYes() {
    choose(Game::s_mainMenu, zelvar::kCommandWebSite);
    ASSERT_EQ(Game::s_appState, zelvar::STATE_CONFIRM_WEB);
    press(&ActionFlags::leftSoft);
  }
};

class WebSiteTest : public WebPromptTest, public ::testing::WithParamInterface<WebSiteCase> {};

TEST_P(WebSiteTest, ClosesForTheBrowserOrSaysNothingOpensIt) {
  const WebSiteCase& test = GetParam();
  scope.folder.writeFile("langid", test.langid);
  start();
  toMainMenu();
  platform::clearNotices();
  platform::clearShellRequests();
  platform::setShellFailure(ERROR_NO_ASSOCIATION);
  answerYes();
  EXPECT_EQ(platform::shellRequests(),
            std::vector<std::u16string>{u"http://www.example.com/zelvar"});
  EXPECT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);
  // Painted last before the box, and after it by the step.
  const std::vector<PaintRecord>& paints = RecordingGame::s_paints;
  ASSERT_GE(paints.size(), 2u);
  EXPECT_EQ(paints[paints.size() - 2].appState, zelvar::STATE_MAIN_MENU)
      << "the prompt is gone before the box shows";
  EXPECT_TRUE(GameLib::s_instance->isRunning());
  ASSERT_EQ(platform::messageBoxes().size(), 1u);
  EXPECT_EQ(platform::messageBoxes()[0].text, test.told);
  EXPECT_EQ(platform::messageBoxes()[0].caption, test.title);
  EXPECT_EQ(platform::messageBoxes()[0].type, MB_OK);
  EXPECT_EQ(platform::runExitCode(), 0);

  platform::setShellFailure(0);
  settle(Game::s_mainMenu);
  answerYes();
  EXPECT_FALSE(GameLib::s_instance->isRunning());
  EXPECT_EQ(platform::messageBoxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WebSiteTest,
    ::testing::Values(
        WebSiteCase{"English", std::string("\x00\x00\x00\x00", 4), u"Web site",
                    u"No web browser could open the web site http://www.example.com/zelvar. The "
                    u"game goes on."},
        WebSiteCase{"German", std::string("\x00\x00\x00\x01", 4), u"Webseite",
                    u"Kein Webbrowser konnte die Webseite http://www.example.com/zelvar öffnen. "
                    u"Das Spiel läuft weiter."}));

// The desktop's opener decides while the game runs on: it paints, answers keys, and a second
// yes starts no second opener. An opener that ends with 0 has taken the address and the game
// closes; one that ends otherwise, however late, or by a signal has refused it and the game
// stays and says so; one still running after 30 s of the game's clock has a browser open. On a
// busy machine the desktop's opener took up to 11 s to refuse.
constexpr ULONGLONG kBrowserStartedMs = 30000;

struct SiteOpenerCase {
  const char* name;
  const char* then;  // what the opener does once let go
  bool released;     // false: it keeps running until the test ends
  bool closes;
};

void PrintTo(const SiteOpenerCase& c, std::ostream* os) { *os << c.name; }

class SiteOpenerTest : public WebPromptTest,
                       public ::testing::WithParamInterface<SiteOpenerCase> {};

TEST_P(SiteOpenerTest, TheGameRunsOnUntilTheDesktopDecides) {
  const SiteOpenerCase& test = GetParam();
  start();
  toMainMenu();
  platform::clearNotices();
  platform::clearShellRequests();
  const std::filesystem::path desktopFolder = scope.folder.path() / "desktop";
  std::filesystem::create_directories(desktopFolder);
  HeldOpener opener(desktopFolder, test.then);
  DesktopScope desktop(desktopFolder);
  answerYes();
  const ULONGLONG asked = GetTickCount();
  ASSERT_TRUE(opener.awaitStart());

  const auto bubblesAtYes = bubbles();
  const size_t paintsAtYes = RecordingGame::s_paints.size();
  settle(Game::s_mainMenu);
  const int32_t item = Game::s_mainMenu->selected;
  press(&ActionFlags::down);
  settle(Game::s_mainMenu);
  EXPECT_NE(Game::s_mainMenu->selected, item) << "keys are answered";
  answerYes();
  EXPECT_EQ(platform::shellRequests().size(), 1u) << "one opener at a time";
  // Long past the three seconds a refusal once had to come in.
  while (GetTickCount() - asked < kBrowserStartedMs - 100) tick();
  EXPECT_NE(bubbles(), bubblesAtYes);
  EXPECT_GT(RecordingGame::s_paints.size(), paintsAtYes + 100);
  EXPECT_TRUE(GameLib::s_instance->isRunning());
  EXPECT_TRUE(platform::messageBoxes().empty());

  if (test.released) {
    ASSERT_TRUE(opener.release());
    // The game's tick follows the opener with the clock standing still.
    HeldOpener::waitUntil([] {
      Game::s_instance->tick();
      return !GameLib::s_instance->isRunning() || !platform::messageBoxes().empty();
    });
  } else {
    tick(4);
    EXPECT_GE(GetTickCount() - asked, kBrowserStartedMs);
  }
  EXPECT_EQ(GameLib::s_instance->isRunning(), !test.closes);
  if (test.closes) {
    EXPECT_TRUE(platform::messageBoxes().empty());
  } else {
    ASSERT_EQ(platform::messageBoxes().size(), 1u);
    EXPECT_EQ(platform::messageBoxes()[0].text,
              u"No web browser could open the web site http://www.example.com/zelvar. The game "
              u"goes on.");
  }
  EXPECT_EQ(platform::runExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Openers, SiteOpenerTest,
                         ::testing::Values(SiteOpenerCase{"RefusingLate", "exit 3", true, false},
                                           SiteOpenerCase{"EndedBySignal", "kill -9 $$", true, false},
                                           SiteOpenerCase{"Taking", "exit 0", true, true},
                                           SiteOpenerCase{"KeptRunning", "exit 3", false, true}));

}  // namespace
}  // namespace app_test
#endif  // GAME_DATA
