#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "projects/zelvar/src/zelvar/application/LoadedGame.h"
#include "projects/zelvar/src/zelvar/application/RequiredTexts.h"
#include "projects/zelvar/src/zelvar/application/ShownTexts.h"
#include "platform/notices.h"
#include "support/DeviceScope.h"
#include "support/Narrow.h"
#include "zelvar/application/LanguageTexts.h"
#include "gamelib/VirtualKeyboard.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/menus/HighScores.h"

#ifdef GAME_DATA
namespace app_test {
namespace {

using ::testing::ElementsAreArray;
using zelvar::StringManager;

std::string describe(const PaintRecord& paint) {
  if (paint.appState == zelvar::STATE_LOADING) return "loading screen";
  if (paint.appState != zelvar::STATE_BOOT) return "state " + std::to_string(paint.appState);
  return "step " + std::to_string(paint.loadStep) + ": " + paint.segments;
}

// External packs are numbered from 0 without gaps.
int32_t packsInArchive() {
  int32_t count = 0;
  while (tqm::io::D7zipInputStream::getSize(DPtr<tqm::lang::DString>(u"/dat/external_") + count +
                                            u".zl2") >= 0)
    ++count;
  return count;
}

// Volumes and three options, one byte per level of lists A, B and each pack, the level set, the
// pack index, the name's length and "NEMO".
size_t firstRecordLength(int32_t levels) {
  return 5 + static_cast<size_t>(levels * (2 + packsInArchive())) + 6 + 4;
}

using LoadingTest = LoadedGameTest;

TEST_F(LoadingTest, PaintsEveryStepInOrderAndEndsAtTheSoundPromptWithTheRecordWritten) {
  start();
  ASSERT_EQ(Game::s_appState, zelvar::STATE_CONFIRM_SOUND);

  std::vector<std::string> expected = {"loading screen"};
  for (int32_t step = 0; step < 7; ++step)
    expected.push_back("step " + std::to_string(step) + ": " + std::string(step + 1, '1') +
                       std::string(6 - step, '0'));
  std::vector<std::string> painted;
  for (const PaintRecord& paint : RecordingGame::s_paints) painted.push_back(describe(paint));
  EXPECT_THAT(painted, ElementsAreArray(expected));

  EXPECT_FALSE(Game::s_backImage) << "the loading pictures live only while loading";
  EXPECT_FALSE(Game::s_platformImage);
  EXPECT_FALSE(Game::s_soundManager->isEnabled()) << "the prompt decides";
  EXPECT_EQ(ScreenCanvas::s_canvas->getKeySet(), 0);

  DPtr<StringManager> table = zelvar::loadLanguageTable();
  const int32_t levels = StringManager::split(table->getString(u"WORLD_NAME"), u';')->length;
  const std::string record = settingsRecord();
  ASSERT_EQ(record.size(), firstRecordLength(levels));
  EXPECT_EQ(record.substr(3, 3), std::string("\x01\x01\x01", 3))
      << "particles and background objects on, the first level of list A open";
  EXPECT_EQ(record.substr(6, 1), std::string(1, '\0')) << "the second level locked";
  EXPECT_EQ(record.substr(record.size() - 10), std::string("\x01\xFF\xFF\xFF\xFF\x04NEMO", 10))
      << "set A, the built-in levels, the default name";

  // The sound prompt answers: the menu is up with its images on the next frame.
  press(&ActionFlags::leftSoft);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);
  EXPECT_TRUE(Game::s_soundManager->isEnabled());
  tick(2);
  EXPECT_TRUE(Game::s_menuImagesLoaded);
  EXPECT_EQ(RecordingGame::s_paints.back().appState, zelvar::STATE_MAIN_MENU);
}

// The name entry is a framed page: the frame draws its title, so the keyboard draws none of
// its own, and the grid with its cursor box ends inside the frame's text area.
TEST_F(LoadingTest, TheLetterKeyboardFitsTheNameEntryFrame) {
  start();
  const DPtr<tqm::gamelib::VirtualKeyboard>& keyboard = Game::s_virtualKeyboard;
  EXPECT_FALSE(keyboard->title);
  zelvar::paintNameEntry(ScreenCanvas::s_canvas->getBackBufferImage()->getGraphics());
  const int32_t textTop = Game::s_frameMetrics[1];
  const int32_t textBottom = textTop + Game::s_frameMetrics[3];
  EXPECT_LE(keyboard->gridY + keyboard->rows * keyboard->cellHeight + 4, textBottom);
  EXPECT_GE(keyboard->nameY - 4, textTop);
}

// A table with just what the game cannot do without: every other text reads as its key and both
// ticks as 30 ms; the game loads, writes its record and plays.
TEST_F(LoadingTest, ALanguageTableWithOnlyTheRequiredKeysShowsEveryOtherKey) {
  copyArchive({{"dat/cfg_", "dat/cfX_"}});
  scope.folder.writeFile("dat/cfg_en.dat", tableRecords(requiredLanguageLines()));
  startCopied();
  ASSERT_EQ(Game::s_appState, zelvar::STATE_CONFIRM_SOUND);
  for (const ShownText& text : shownTexts()) {
    const std::string key(text.key, text.key + std::char_traits<char16_t>::length(text.key));
    SCOPED_TRACE(key);
    const bool required = std::ranges::any_of(
        kRequiredTexts, [&](const RequiredText& r) { return key == r.key; });
    if (!required) {
      EXPECT_EQ(text.shown(), kept(text.form, text.key));
    }
  }
  EXPECT_EQ(Game::s_processTick, 30);
  EXPECT_EQ(Game::s_drawTick, 30);
  EXPECT_TRUE(Game::s_soundPresent) << "\"SPRESENT\" reads as itself, not \"FALSE\"";
  EXPECT_EQ(settingsRecord().size(), firstRecordLength(1));

  toMainMenu(true);
  startFirstLevel();
  for (int32_t i = 0; i < 400 && Game::s_gameState != zelvar::GS_READY; ++i) tick();
  EXPECT_EQ(Game::s_gameState, zelvar::GS_READY);
}

// A language table without one of the texts the game cannot do without, or with one of its
// lists an item short, on a device with a touch screen or with keys only.
struct MissingText {
  std::string what;
  const char* device;
  std::vector<std::string> lines;
};

void PrintTo(const MissingText& c, std::ostream* os) { *os << c.device << ", " << c.what; }

std::vector<MissingText> missingTexts() {
  std::vector<MissingText> cases;
  for (const char* device : {"pocketpc", "smartphone"}) {
    for (size_t i = 0; i < std::size(kRequiredTexts); ++i) {
      const RequiredText& required = kRequiredTexts[i];
      std::vector<std::string> lines = requiredLanguageLines();
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      cases.push_back({std::string("Without_") + required.key, device, lines});
      if (required.items < 2) continue;
      lines = requiredLanguageLines();
      lines[i] = requiredLine(required, required.items - 1);
      cases.push_back({std::string("Short_") + required.key, device, lines});
    }
  }
  return cases;
}

class MissingTextTest : public LoadingTest, public ::testing::WithParamInterface<MissingText> {};

// The table is damaged: the start ends naming it, on either kind of device.
TEST_P(MissingTextTest, EndsTheStartNamingTheTable) {
  const MissingText& test = GetParam();
  DeviceScope device(*devicePreset(test.device));
  tqm::lang::DSystem::resetTouchScreenAnswer();
  ASSERT_EQ(tqm::lang::DSystem::getIntProperty(u"input.touchscreen"),
            std::string(test.device) == "pocketpc" ? 1 : 0);
  platform::clearNotices();
  copyArchive({{"dat/cfg_", "dat/cfX_"}});
  scope.folder.writeFile("dat/cfg_en.dat", tableRecords(test.lines));
  startCopied();
  EXPECT_FALSE(scope.application->isRunning());
  ASSERT_EQ(platform::messageBoxes().size(), 1u);
  EXPECT_TRUE(platform::messageBoxes()[0].text.ends_with(u"/dat/cfg_en.dat\" cannot be read."))
      << ::narrow(platform::messageBoxes()[0].text);
}

INSTANTIATE_TEST_SUITE_P(Texts, MissingTextTest, ::testing::ValuesIn(missingTexts()),
                         [](const auto& info) {
                           return std::string(info.param.device) + "_" + info.param.what;
                         });

}  // namespace
}  // namespace app_test
#endif  // GAME_DATA
