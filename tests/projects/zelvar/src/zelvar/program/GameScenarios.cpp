/*
 * Builds the scripted inputs that drive the game in tests. Each scenario appends Actions to a
 * Script; an Action is built from a name, a done check and an optional act run on later steps
 * until the check holds. Repeated presses go through every(), which spaces them kPressInterval
 * steps apart. choose() walks a menu's selection to a row before firing, and a Bot reads ball and
 * paddle positions to hold the arrow keys and launch. The game functions record what they find in
 * RunFacts and end through addExit, whose last wait never completes.
 */
#include "projects/zelvar/src/zelvar/program/GameScenarios.h"

#include <cmath>
#include <memory>

#include "LangMenu/LangMenu.h"
#include "StartMessageMenu/StartMessageMenu.h"
#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "platform/input.h"
#include "support/Narrow.h"
#include "support/PngWriter.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/AppSteps.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/Paddle.h"
#include "zelvar/menus/GameMenu.h"

namespace game_test {

namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::ScreenCanvas;
using zelvar::Game;
using zelvar::GameMenu;

// Steps between two presses of the same script action: a key takes two steps to arrive and a
// menu glide about six.
constexpr int kPressInterval = 8;
// Steps of play before the picture of play is taken.
constexpr int kPlayPictureStep = 120;

int32_t appState() { return Game::s_appState; }

// Has no act, so nothing is pressed; the script only waits for the game to reach the state.
Action waitUntil(std::string name, std::function<bool()> done) {
  return {std::move(name), std::move(done), nullptr};
}

// Checked once, when the run gets there; always done.
Action note(std::string name, std::function<void()> look) {
  // The look runs inside the done check, so it sees the game exactly when the run arrives here.
  return {std::move(name), [look] { look(); return true; }, nullptr};
}

// The counter is shared, so every copy of the returned function advances one count. With interval
// 8, act runs on calls 0, 8, 16 and so on, so the first call acts at once.
std::function<void()> every(int interval, std::function<void()> act) {
  auto count = std::make_shared<int>(0);
  return [count, interval, act] {
    if ((*count)++ % interval == 0) act();
  };
}


bool startMessageShown() {
  // True only while the current game object is the start message screen, found by its dynamic
  // type.
  return dynamic_cast<zelvar::StartMessageMenu*>(GameLib::s_currentGame.get()) != nullptr;
}

GameMenu* mainMenu() { return Game::s_mainMenu.get(); }
GameMenu* optionsMenu() { return Game::s_optionsMenu.get(); }

// Counted from the end, so the particles row is found by its place among the last rows whatever
// the menu's length.
int32_t particlesItem() { return Game::s_optionsMenu->itemCount() - 3; }

void savePanel(const std::string& path) {
  int width = 0;
  int height = 0;
  // panelArgb fills `width` and `height` along with the pixels, which writePng then needs.
  std::vector<uint32_t> argb = panelArgb(width, height);
  writePng(path, width, height, argb);
}

// Follows the lowest ball with the arrow keys and launches it; without `steer` it only
// launches, and the level is soon lost.
class Bot {
 public:
  explicit Bot(bool steer) : m_steer(steer) {}

  void step() {
    if (Game::s_gameState == zelvar::GS_READY) {
      steer(0);
      // m_launchWait starts at 0, so the first ready step fires. It is then reset to 8 and counts
      // down to 0, so later taps come every ninth ready step until the ball leaves.
      if (m_launchWait-- <= 0) {
        tap(kKeyFire);
        m_launchWait = kPressInterval;
      }
      return;
    }
    // Outside play, or without steering, key 0 releases any arrow still held.
    steer(Game::s_gameState == zelvar::GS_PLAYING && m_steer ? wantedKey() : 0);
  }

 private:
  // Where the lowest ball will cross the paddle's line, walls reflected, in 16.16 cell units.
  static double landingX(const zelvar::ItemBall& ball) {
    // Ball and paddle values are 16.16 fixed point; dividing by 65536 gives cells.
    const double unit = 65536.0;
    const double radius = Game::s_ballRadius / unit;
    const double angle = ball.angle * M_PI / 180.0;
    // Adding the radius to ball.x gives the ball's centre.
    double x = ball.x / unit + radius;
    const double down = std::sin(angle);
    // The ball is projected to the paddle's line only while it moves clearly downward. Otherwise
    // the current x is kept, and a division by a near-zero sine is avoided.
    if (down > 0.05) x += std::cos(angle) * (Game::s_paddleY / unit - ball.y / unit) / down;
    const double low = radius;
    const double span = 10.0 - 2 * radius;
    // Reflection off the walls folds x into the range from radius to 10 minus radius. For example,
    // with radius 0.5 the span is 9; x = 12 gives 11.5, then 18 - 11.5 = 6.5, so 7.0 is returned,
    // which is 12 mirrored at 9.5.
    double folded = std::fmod(std::fabs(x - low), 2 * span);
    if (folded > span) folded = 2 * span - folded;
    return low + folded;
  }

  static UINT wantedKey() {
    const zelvar::ItemBall* lowest = nullptr;
    for (int32_t i = 0; Game::s_balls && i < Game::s_balls->length; ++i) {
      const zelvar::ItemBall* ball = Game::s_balls[i].get();
      // The lowest ball is the active, non-projectile ball with the greatest y.
      if (ball && ball->active && !ball->projectile && (!lowest || ball->y > lowest->y)) lowest = ball;
    }
    // With no such ball, 0 releases the arrows.
    if (!lowest) return 0;
    const double unit = 65536.0;
    const double centre = (zelvar::Paddle::s_x + zelvar::Paddle::s_width / 2) / unit;
    // A dead zone of one sixth of the paddle's width on each side of its centre. For example, a
    // width of 3 cells gives 0.5, so targets within 0.5 of centre press nothing.
    const double margin = zelvar::Paddle::s_width / unit / 6;
    const double target = landingX(*lowest);
    if (target > centre + margin) return kKeyRight;
    if (target < centre - margin) return kKeyLeft;
    return 0;
  }

  void steer(UINT key) {
    // Keys change only when the wanted key changes. The old one is released first, so at most one
    // arrow is ever held.
    if (key == m_held) return;
    if (m_held) hold(m_held, false);
    if (key) hold(key, true);
    m_held = key;
  }

  bool m_steer;
  UINT m_held = 0;
  int m_launchWait = 0;
};

std::string tableText() {
  std::string text;
  // Gives one "name:score;" per entry, and an empty string before the table exists.
  for (int32_t i = 0; Game::s_hsNames && i < Game::s_hsNames->length; ++i)
    text += narrow(Game::s_hsNames[i]->view()) + ":" + std::to_string(Game::s_hsScores[i]) + ";";
  return text;
}

std::string unlockedLevels() {
  std::string text;
  // Gives one '1' or '0' per row of level menu A, in row order.
  for (int32_t i = 0; i < Game::s_levelMenuA->itemCount(); ++i) text += Game::s_levelMenuA->itemOn[i] ? '1' : '0';
  return text;
}

// From the main menu: right soft key to the last item, again to the prompt, fire for yes.
void addExit(Script& script) {
  // The last wait never completes, so the script rests there until the program ends on its own.
  script
      .then({"exit asked", [] { return appState() == zelvar::STATE_CONFIRM_EXIT; },
             every(kPressInterval, [] { tap(kKeySoftRight); })})
      .then(pressUntil("exit confirmed", kKeyFire,
                       [] { return appState() == zelvar::STATE_EXITING; }))
      .then(waitUntil("program ended", [] { return false; }));
}

}  // namespace

namespace {

// From the first start to a few seconds of play, with a pause by focus loss on the way; the bot
// that plays on.
std::shared_ptr<Bot> addStartAndPlay(Script& script, RunFacts& facts,
                                     const std::string& framesPrefix) {
  using namespace zelvar;
  script
      .then(waitUntil("language screen",
                      [] { return dynamic_cast<LangMenu*>(GameLib::s_currentGame.get()) != nullptr; }))
      .then(pressUntil("language chosen", kKeyFire, startMessageShown))
      .then(pressUntil("start message read", kKeyFire,
                       [] { return appState() == STATE_CONFIRM_SOUND; }))
      .then(pressUntil("sound on", kKeyFire, [] { return appState() == STATE_MAIN_MENU; }))
      .then(waitUntil("main menu settled", [] { return Game::s_mainMenu->selected == 0; }))
      .then(note("main menu picture", [framesPrefix] {
        // An empty prefix skips the picture.
        if (!framesPrefix.empty()) savePanel(framesPrefix + "menu.png");
      }))
      .then(choose("new game", mainMenu, [] { return 0; },
                   [] { return appState() == STATE_WORLD_SELECT; }))
      .then(choose("level set A", [] { return Game::s_worldMenu.get(); }, [] { return 0; },
                   [] { return appState() == STATE_LEVEL_SELECT; }))
      .then(choose("first level", [] { return Game::s_levelMenu.get(); }, [] { return 0; },
                   [] { return appState() == STATE_PLAYING; }))
      .then(waitUntil("ball on the paddle", [] {
        // Waits for the play images and the ready state, so the pause below interrupts real play.
        return Game::s_playImagesLoaded && Game::s_gameState == GS_READY;
      }))
      .then({"paused by focus loss", [] { return appState() == STATE_MAIN_MENU; }, [] {
               // Losing and regaining focus is sent on each step until the game shows the main
               // menu.
               platform::injectActivation(false);
               platform::injectActivation(true);
             }})
      .then(note("continue selected", [&facts] {
        // Records which main menu row the pause selected, before choose moves it.
        facts.add("selectedAfterPause", std::to_string(Game::s_mainMenu->target));
      }))
      .then(choose("continued", mainMenu, [] { return 1; },
                   [] { return appState() == STATE_PLAYING; }));
  // One bot plays the level from the launch on; the picture is taken a few seconds in.
  auto bot = std::make_shared<Bot>(true);
  // Only steps in GS_PLAYING are counted, so time with the ball resting on the paddle does not
  // bring the picture forward.
  auto playSteps = std::make_shared<int>(0);
  script
      // A level lost before then leaves the picture out.
      .then({"play picture",
             [playSteps] { return *playSteps >= kPlayPictureStep || appState() != STATE_PLAYING; },
             [bot, playSteps] {
               bot->step();
               if (Game::s_gameState == GS_PLAYING) ++*playSteps;
             }})
      .then(note("saved play picture", [framesPrefix] {
        // A level lost before the picture step leaves the state elsewhere, so no picture is saved.
        if (appState() == STATE_PLAYING && !framesPrefix.empty()) savePanel(framesPrefix + "play.png");
      }));
  return bot;
}

}  // namespace

Action pressUntil(std::string name, UINT key, std::function<bool()> done) {
  // The key is tapped at once and then every kPressInterval steps until `done` holds.
  return {std::move(name), std::move(done), every(kPressInterval, [key] { tap(key); })};
}

Action choose(std::string name, std::function<GameMenu*()> page, std::function<int32_t()> index,
              std::function<bool()> done) {
  return {std::move(name), std::move(done), every(kPressInterval, [page, index] {
            GameMenu* menu = page();
            // A missing menu or a negative selection means the page has not settled, so this step
            // presses nothing.
            if (!menu || menu->selected < 0) return;
            const int32_t target = index();
            // Each press moves one row. For example, from row 0 to target 2 the taps are down,
            // down, fire, on steps 0, 8 and 16. Fire repeats until `done` holds.
            tap(menu->selected < target ? kKeyDown : menu->selected > target ? kKeyUp : kKeyFire);
          })};
}

int32_t visibleMainMenuItem(int32_t command) {
  // The search goes through the shown rows by command, so hidden commands do not shift the answer.
  for (int32_t i = 0; i < Game::s_mainMenu->itemCount(); ++i)
    if (zelvar::mainMenuCommandOf(i) == command) return i;
  return -1;
}

void addFirstGame(Script& script, RunFacts& facts, const std::string& framesPrefix) {
  using namespace zelvar;
  // The steering bot from the first level goes on playing the replays.
  std::shared_ptr<Bot> bot = addStartAndPlay(script, facts, framesPrefix);
  script
      // The bot plays until a score enters the table: a lost level is replayed, and once a
      // level is won the next one is let go.
      .then({"game over with a high score", [] { return appState() == STATE_NAME_ENTRY; },
             [bot, loser = std::make_shared<Bot>(false), won = std::make_shared<bool>(false),
              press = every(kPressInterval, [] { tap(kKeyFire); })] {
               // Once any won level has been seen, later levels are played by the non-steering
               // bot. They are lost, which leads to game over with a score.
               if (appState() == STATE_LEVEL_RESULT && Game::s_levelWon) *won = true;
               if (appState() == STATE_PLAYING) (*won ? loser : bot)->step();
               // Fire moves past the level result and answers the restart prompt.
               if (appState() == STATE_LEVEL_RESULT || appState() == STATE_CONFIRM_RESTART) press();
             }})
      .then(note("final score", [&facts] {
        facts.add("finalScore", std::to_string(Game::s_score));
        facts.add("unlockedAfterGame", unlockedLevels());
        facts.add("packs", std::to_string(Game::s_worldCount));
      }));
  auto typed = std::make_shared<size_t>(0);
  script
      .then({"name typed", [] { return appState() == STATE_HIGH_SCORES; },
             every(kPressInterval, [typed] {
               static const UINT kName[] = {'B', 'O', 'T', kKeySoftLeft};
               // The index is clamped, so B, O and T are typed once each. Every later press
               // repeats the soft-left key, which the name entry needs in order to end.
               tap(kName[std::min(*typed, std::size(kName) - 1)]);
               ++*typed;
             })})
      .then(note("table shows the name", [&facts] {
        facts.add("playerName", narrow(Game::s_playerName->view()));
        facts.add("table", tableText());
      }))
      .then({"restart declined", [] { return appState() == STATE_MAIN_MENU; },
             every(kPressInterval, [] {
               // Fire closes the table; the restart prompt that may follow is declined with the
               // right soft key.
               if (appState() == STATE_HIGH_SCORES) tap(kKeyFire);
               if (appState() == STATE_CONFIRM_RESTART) tap(kKeySoftRight);
             })})
      .then(choose("options", mainMenu, [] { return visibleMainMenuItem(kCommandOptions); },
                   [] { return appState() == STATE_OPTIONS; }))
      .then(choose("particles off", optionsMenu, particlesItem,
                   [] { return !Game::s_optionsMenu->itemOn[particlesItem()]; }))
      .then(pressUntil("options left", kKeySoftRight,
                       [] { return appState() == STATE_MAIN_MENU; }));
  addExit(script);
}

void addSecondGame(Script& script, RunFacts& facts) {
  using namespace zelvar;
  script
      .then(waitUntil("start message", startMessageShown))
      .then(pressUntil("start message read", kKeyFire,
                       [] { return appState() == STATE_CONFIRM_SOUND; }))
      .then(note("stored settings", [&facts] {
        // Compares the stored menu flag with the game's own particles switch, along with the
        // levels and the name saved by the first run.
        facts.add("particlesOption", Game::s_optionsMenu->itemOn[particlesItem()] ? "1" : "0");
        facts.add("particlesOff", Game::s_particlesOff ? "1" : "0");
        facts.add("unlocked", unlockedLevels());
        facts.add("playerName", narrow(Game::s_playerName->view()));
      }))
      .then(pressUntil("sound off", kKeySoftRight, [] { return appState() == STATE_MAIN_MENU; }))
      .then(choose("high scores", mainMenu, [] { return visibleMainMenuItem(kCommandHighScores); },
                   [] { return appState() == STATE_HIGH_SCORES; }))
      .then(waitUntil("table shown", [] { return static_cast<bool>(Game::s_hsNames); }))
      .then(note("stored table", [&facts] { facts.add("table", tableText()); }))
      .then(pressUntil("table closed", kKeyFire, [] { return appState() == STATE_MAIN_MENU; }));
  addExit(script);
}

void addSoundOnAndExit(Script& script, RunFacts& facts) {
  using namespace zelvar;
  script
      .then(pressUntil("sound asked", kKeyFire, [] { return appState() == STATE_CONFIRM_SOUND; }))
      .then(pressUntil("sound on", kKeyFire, [] { return appState() == STATE_MAIN_MENU; }))
      .then(note("volumes", [&facts] {
        // Read after the sound prompt was answered yes, so the volumes show what that answer set.
        facts.add("effectsVolume", std::to_string(Game::s_soundManager->getSoundVolume()));
        facts.add("musicVolume", std::to_string(Game::s_soundManager->getMusicVolume()));
      }));
  addExit(script);
}

}  // namespace game_test
