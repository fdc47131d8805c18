#pragma once
// The game started in this process on the generated data set: the archive copied into a
// temporary program folder, the application object's own start-up on the headless backend with
// a fake clock (without the language and start-message screens, so the splash leads straight to
// the game), and the loading sequence of a game whose paints are recorded. Before the start a
// test may rename archive entries (names of equal length), so that they are missing, or are
// replaced by tables it writes into the program folder. Tests skip when the data set has not
// been built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/io/D7zipInputStream.h"
#include "common/microedition/rms/DRecordStore.h"
#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "projects/gamelib/gamelib/GameCanvasScope.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/ResolutionClasses.h"
#include "zelvar/gameplay/GamePlay.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/menus/GameMenu.h"

#ifdef GAME_DATA
namespace app_test {

using tqm::gamelib::ActionFlags;
using tqm::gamelib::GameLib;
using tqm::gamelib::ScreenCanvas;
using tqm::lang::DPtr;
using zelvar::Game;
using zelvar::GameMenu;

struct PaintRecord {
  int32_t appState;
  int32_t loadStep;
  // While loading: '1' per progress segment shown lit, e.g. "1100000".
  std::string segments;
};

// Segment 0 is lit from the first loading step on; a segment is lit when its probe, in the rows
// only the lit frame covers, shows what segment 0's shows.
inline std::string litSegmentsOnScreen() {
  const auto& images = zelvar::Game::s_progressImages;
  if (!images || !images[0] || !images[2]) return "";
  const zelvar::ProgressBarLayout layout = zelvar::progressBarLayout(GameLib::s_logicalWidth);
  const int32_t barX = (ScreenCanvas::s_screenWidth - images[0]->width) / 2;
  const int32_t probeY = ScreenCanvas::s_screenHeight - images[0]->height + layout.segY[2] + 1;
  const DPtr<tqm::microedition::lcdui::DImage> frame = ScreenCanvas::s_canvas->getBackBufferImage();
  DPtr<tqm::lang::DintArray> pixel = new tqm::lang::DintArray(1);
  auto probe = [&](int32_t i) {
    frame->getRGB(pixel, 0, 1, barX + layout.firstX + i * layout.stepX + images[2]->width / 2,
                  probeY, 1, 1);
    return pixel[0];
  };
  std::string lit;
  for (int32_t i = 0; i < zelvar::kProgressSegments; ++i) lit += probe(i) == probe(0) ? '1' : '0';
  return lit;
}

class RecordingGame : public Game {
 public:
  void paint(DPtr<tqm::microedition::lcdui::DGraphics> graphics) override {
    Game::paint(std::move(graphics));
    const bool loading = s_appState == zelvar::STATE_BOOT;
    s_paints.push_back({s_appState, s_loadStep, loading ? litSegmentsOnScreen() : ""});
  }
  static inline std::vector<PaintRecord> s_paints;
};

// "KEY=value" lines as the game's tables store them: records of a big-endian length and UTF-8.
inline std::string tableRecords(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += std::string{static_cast<char>(line.size() >> 8), static_cast<char>(line.size())} + line;
  return bytes;
}

inline void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A table with the line `from` replaced by `to`.
inline std::string withLine(std::string table, const std::string& from, const std::string& to) {
  replaceAll(table, tableRecords({from}), tableRecords({to}));
  return table;
}

class LoadedGameTest : public ::testing::Test {
 protected:
  using Renames = std::vector<std::pair<std::string, std::string>>;

  void SetUp() override {
    if (!std::filesystem::exists(GAME_DATA)) GTEST_SKIP() << "the data set has not been built";
  }
  void TearDown() override {
    if (m_started) scope.application->destroyApp(true);
    Game::s_worldCount = 0;
    Game::s_playImagesLoaded = false;
    zelvar::Game::s_playLayoutDone = false;
    zelvar::resetTimedBonuses();
    // A test may have played another device.
    tqm::lang::DSystem::resetTouchScreenAnswer();
  }

  // Copies the archive with `renames` applied, starts the application and runs the splash and
  // the loading sequence.
  void start(const Renames& renames = {}) {
    copyArchive(renames);
    startCopied();
  }
  void copyArchive(const Renames& renames) {
    std::ifstream in(GAME_DATA, std::ios::binary);
    std::string archive{std::istreambuf_iterator<char>(in), {}};
    for (const auto& [from, to] : renames) {
      ASSERT_EQ(from.size(), to.size());
      replaceAll(archive, from, to);
    }
    scope.folder.writeFile("game.dat", archive);
  }
  // An entry of the copied archive, read before the start.
  static std::string copiedEntry(const char16_t* name) {
    tqm::io::D7zipInputStream::openArchive(u"game.dat", u"");
    DPtr<tqm::io::DInputStream> in = tqm::io::D7zipInputStream::open(name);
    std::string bytes;
    for (int32_t c = in->read(); c >= 0; c = in->read()) bytes += static_cast<char>(c);
    in = nullptr;
    tqm::io::D7zipInputStream::closeArchive();
    return bytes;
  }
  // The table of `language` ("en") from a file beside the program, with `from` replaced by `to`.
  void replaceTableLine(const std::string& language, const std::string& from,
                        const std::string& to) {
    copyArchive({{"dat/cfg_" + language, "dat/cfX_" + language}});
    const std::string copied = "dat/cfX_" + language + ".dat";
    const std::string table = copiedEntry(std::u16string(copied.begin(), copied.end()).c_str());
    scope.folder.writeFile("dat/cfg_" + language + ".dat", withLine(table, from, to));
  }
  void startCopied() {
    zelvar::installGameHooks();
    GameLib::s_gameHooks.newGame = [] { return DPtr<tqm::gamelib::GameScreen>(new RecordingGame()); };
    GameLib::s_gameHooks.newLanguageScreen = nullptr;
    GameLib::s_gameHooks.newStartMessageScreen = nullptr;
    RecordingGame::s_paints.clear();
    m_started = true;
    scope.application->startApp();
  }

  static ActionFlags& flags() { return ScreenCanvas::s_actionFlags; }

  // One fixed step of the loop: a tick and a paint.
  void tick(int32_t count = 1) {
    for (int32_t i = 0; i < count; ++i) {
      scope.clock.advance(GameLib::kStepInterval);
      scope.application->step();
    }
  }
  void press(bool ActionFlags::*flag) {
    flags().*flag = true;
    flags().anyKey = true;
    tick();
  }
  // Ticks until the page has come to rest on `index` (any item: -1), ready for a key.
  void settle(const DPtr<GameMenu>& menu, int32_t index = -1) {
    auto atRest = [&] {
      const bool there = index < 0 ? menu->selected >= 0 : menu->selected == index;
      return there && menu->gliding == 0 && !menu->chosen;
    };
    for (int32_t i = 0; i < 60 && !atRest(); ++i) tick();
    ASSERT_TRUE(atRest()) << "item " << menu->selected << " of " << menu->itemCount();
  }
  // Moves the page to the item and chooses it with fire.
  void choose(const DPtr<GameMenu>& menu, int32_t index) {
    menu->select(index);
    settle(menu, index);
    press(&ActionFlags::fire);
  }
  // From the sound prompt to the main menu at rest on its first item.
  void toMainMenu(bool sound = false) {
    press(sound ? &ActionFlags::leftSoft : &ActionFlags::rightSoft);
    ASSERT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);
    settle(Game::s_mainMenu, 0);
  }
  // New game, the first level set, its first level: play has begun.
  void startFirstLevel() {
    choose(Game::s_mainMenu, 0);
    ASSERT_EQ(Game::s_appState, zelvar::STATE_WORLD_SELECT);
    choose(Game::s_worldMenu, 0);
    ASSERT_EQ(Game::s_appState, zelvar::STATE_LEVEL_SELECT);
    choose(Game::s_levelMenu, 0);
    ASSERT_EQ(Game::s_appState, zelvar::STATE_PLAYING);
  }

  // Record 1 of "CFG".
  static std::string settingsRecord() {
    DPtr<tqm::rms::DRecordStore> store = tqm::rms::DRecordStore::openRecordStore(u"CFG", false);
    DPtr<tqm::lang::DbyteArray> record = store->getRecord(1);
    store->closeRecordStore();
    return std::string(reinterpret_cast<const char*>(record->data),
                       static_cast<size_t>(record->length));
  }

  GameCanvasScope scope;

 private:
  bool m_started = false;
};

}  // namespace app_test
#endif  // GAME_DATA
