/*
 * Drives the start-up screens end to end: the language menu, the optional start message, and the
 * hand-over to the game. The constructor installs game hooks that create the two start-up menus
 * and a RecordingScreen as the game, and collects data files in an in-memory map. start() zips
 * that map into game.dat in the scope's folder and starts the application, so every file must be
 * added before it runs. Each test then ticks the current screen once per input by setting
 * ScreenCanvas's static pointer position and action flags, and advances the scope's clock to get
 * past the delay before taps count. The destructor resets the archive, the game instance and
 * LangInfo, which are static and outlive the fixture.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LangMenu/LangMenu.h"
#include "StartMessageMenu/StartMessageMenu.h"
#include "common/io/D7zipInputStream.h"
#include "gamelib/GameLib.h"
#include "gamelib/LangInfo.h"
#include "gamelib/ScreenCanvas.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "projects/gamelib/gamelib/GameCanvasScope.h"
#include "projects/zelvar/src/zelvar/application/RequiredTexts.h"
#include "projects/zelvar/src/zelvar/menus/MenuFixtures.h"
#include "support/Narrow.h"
#include "win/lang/DSystem.h"

namespace zelvar {
namespace {

using tqm::gamelib::ActionFlags;
using tqm::gamelib::GameLib;
using tqm::gamelib::GameScreen;
using tqm::gamelib::LangInfo;
using tqm::gamelib::ScreenCanvas;

// A language table with `lines` besides what every table must hold.
std::string languageTable(const std::vector<std::string>& lines) {
  // The required lines come first, then the test's own. utfLines turns the joined list into the
  // file's bytes.
  std::vector<std::string> all = requiredLanguageLines();
  all.insert(all.end(), lines.begin(), lines.end());
  return utfLines(all);
}

// The game that the start-up screens hand over to.
DPtr<GameScreen> newRecordingGame() { return new RecordingScreen(); }

// Start-up with the game's two start-up screens on a 240 x 320 screen; the font's letters are
// 6 wide and its space 4.
class StartUpScreensTest : public ::testing::Test {
 protected:
  StartUpScreensTest() {
    // The hooks are static, so they are set again for each test. The new-game hook yields a
    // RecordingScreen, which tests detect to know the start-up screens have finished.
    GameLib::s_gameHooks = {
        .newGame = &newRecordingGame,
        .initGameStatics = nullptr,
        .releaseGameStatics = nullptr,
        .newLanguageScreen = [] { return DPtr<GameScreen>(new LangMenu()); },
        .newStartMessageScreen = [] { return DPtr<GameScreen>(new StartMessageMenu()); }};
    // Resources are looked up under "r/", which is where the font is added below.
    archive.add("240x320.dat", "PATH=r/\n");
    // Three languages are listed, but only English and German get language tables.
    archive.add("lang.dat", utfLines({"LANG=ENGLISH;DEUTSCH;ITALIANO", "ID=en;de;it"}));
    archive.add("dat/cfg_en.dat", languageTable({"STR_OK=OK", "START_MESSAGE=HELLO THERE"}));
    archive.add("dat/cfg_de.dat", languageTable({"STR_OK=OK", "START_MESSAGE=HALLO"}));
    menus_test::addFont(archive, "r/");
  }
  // Closing the archive lets the next start() open a new game.dat; clearing the instance and
  // LangInfo stops statics from leaking into later tests.
  ~StartUpScreensTest() override {
    tqm::io::D7zipInputStream::closeArchive();
    Game::s_instance = nullptr;
    LangInfo::release();
  }

  // Mounts the archive and starts the application with the start message switched on or off.
  void start(bool startMessage) {
    // The option is added to the map, so it stays for any later start() in the same test.
    if (startMessage) archive.add("dat/options.dat", utfLines({"SHOW_START_MESSAGE=1"}));
    ZipBuilder zip;
    // Every entry in the map goes into the zip at this point; files added after start() reach the
    // application only on the next start().
    for (const auto& [name, bytes] : entries()) zip.add({.name = name, .data = bytes});
    scope.folder.writeFile("game.dat", zip.build());
    scope.application->startApp();
  }
  std::map<std::string, std::string>& entries() { return m_entries; }
  template <class Screen>
  Screen* current() {
    // Returns null when the current screen is of another type; tests use this to tell which screen
    // is showing.
    return dynamic_cast<Screen*>(GameLib::s_currentGame.get());
  }
  // One tick of the current screen with a pointer press at the point.
  void pressAt(int32_t x, int32_t y) {
    ScreenCanvas::s_pointerX = x;
    ScreenCanvas::s_pointerY = y;
    ScreenCanvas::s_actionFlags.pointerPressed = true;
    // Holds the screen in a local pointer for the tick, because the tick may replace s_currentGame
    // with the next screen.
    DPtr<GameScreen> screen = GameLib::s_currentGame;
    screen->tick();
  }
  // The key goes through a pointer to a member, and anyKey is set along with it, as a real key
  // press sets both.
  void press(bool ActionFlags::*flag) {
    ScreenCanvas::s_actionFlags.anyKey = true;
    ScreenCanvas::s_actionFlags.*flag = true;
    DPtr<GameScreen> screen = GameLib::s_currentGame;
    screen->tick();
  }

  GameCanvasScope scope;
  // add writes through the pointer into m_entries; a name added again replaces its bytes. It
  // returns itself so calls can be chained.
  struct Archive {
    std::map<std::string, std::string>* entries;
    Archive& add(const std::string& name, const std::string& bytes) {
      (*entries)[name] = bytes;
      return *this;
    }
  } archive{&m_entries};

 private:
  std::map<std::string, std::string> m_entries;
};

TEST_F(StartUpScreensTest, LanguageScreenWithoutABackgroundPicture) {
  start(false);
  LangMenu* menu = current<LangMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->background, nullptr);
  // Three languages on 320 pixels: rows of 64, a box of 160 x 192 in the middle.
  EXPECT_EQ(menu->rowHeight, 64);
  // 192 = 3 rows of 64. x = (240 - 160) / 2 = 40, y = (320 - 192) / 2 = 64.
  EXPECT_EQ((std::vector<int32_t>{menu->boxX, menu->boxY, menu->boxWidth, menu->boxHeight}),
            (std::vector<int32_t>{40, 64, 160, 192}));
  // Repainting must also work when there is no background picture.
  EXPECT_NO_THROW(GameLib::repaintNow());
}

TEST_F(StartUpScreensTest, KeysMoveTheHighlightRoundTheList) {
  start(false);
  ASSERT_NE(current<LangMenu>(), nullptr);
  // Up from row 0 wraps round to row 2, and down from row 2 wraps back to row 0.
  const std::vector<std::pair<bool ActionFlags::*, int32_t>> steps = {{&ActionFlags::up, 2},
                                                                      {&ActionFlags::down, 0},
                                                                      {&ActionFlags::down, 1},
                                                                      {&ActionFlags::down, 2},
                                                                      {&ActionFlags::down, 0}};
  for (const auto& [key, row] : steps) {
    press(key);
    EXPECT_EQ(LangMenu::s_touchedRow, row);
    // Each tick clears the key flags, so the next press starts from clear flags.
    EXPECT_FALSE(ScreenCanvas::s_actionFlags.anyKey);
  }
}

TEST_F(StartUpScreensTest, TapOnARowChoosesItAtOnce) {
  start(false);
  DPtr<GameScreen> menu = GameLib::s_currentGame;
  ASSERT_NE(current<LangMenu>(), nullptr);
  // 201 ms is just past the 200 ms during which taps are ignored.
  scope.clock.advance(201);
  // y 138 is 10 pixels into the second row (box top 64 plus one row of 64), so row 1, German, is
  // chosen.
  pressAt(120, 64 + 64 + 10);
  EXPECT_EQ(LangInfo::getInstance()->getCurrentIndex(), 1);
  // The choice is saved as a 4-byte big-endian index.
  EXPECT_EQ(scope.folder.readFile("langid"), std::string("\0\0\0\1", 4));
  EXPECT_NE(dynamic_cast<RecordingScreen*>(GameLib::s_currentGame.get()), nullptr);
}

TEST_F(StartUpScreensTest, TapsTooSoonOrOutsideDoNothing) {
  struct Case {
    const char* what;
    int64_t wait;
    int32_t x, y;
  };
  // Exactly 200 ms still counts as too soon. (100, 310) is below the box, which ends at 64 + 192 =
  // 256, but right of the bottom-left OK margin. x 230 is past the box's right edge at 200.
  const Case cases[] = {
      {"within 200 ms", 200, 120, 100},
      {"below the box, right of the margin", 500, 100, 310},
      {"right of the box", 500, 230, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Releases the language state left by the previous case, so each start begins afresh.
    LangInfo::release();
    start(false);
    ASSERT_NE(current<LangMenu>(), nullptr);
    scope.clock.advance(c.wait);
    pressAt(c.x, c.y);
    EXPECT_NE(current<LangMenu>(), nullptr);
    // An ignored tap still clears the pointer flag.
    EXPECT_FALSE(ScreenCanvas::s_actionFlags.pointerPressed);
    // Closes the archive here because the next case's start() writes and opens game.dat again.
    tqm::io::D7zipInputStream::closeArchive();
  }
}

TEST_F(StartUpScreensTest, ClockGoingBackIgnoresTheTap) {
  start(false);
  LangMenu* menu = current<LangMenu>();
  ASSERT_NE(menu, nullptr);
  // A last tap a second in the future makes the elapsed time negative; the tap must be ignored
  // rather than counted as long enough.
  menu->lastTapTime = tqm::lang::DSystem::currentTimeMillis(0) + 1000;
  pressAt(120, 100);
  EXPECT_NE(current<LangMenu>(), nullptr);
}

TEST_F(StartUpScreensTest, OkInTheBottomLeftMarginTakesTheHighlight) {
  start(true);
  ASSERT_NE(current<LangMenu>(), nullptr);
  // Down moves the highlight to row 1; the tap in the margin then confirms that row, not row 0.
  press(&ActionFlags::down);
  scope.clock.advance(300);
  pressAt(10, 315);
  EXPECT_EQ(LangInfo::getInstance()->getCurrentIndex(), 1);
  EXPECT_NE(current<StartMessageMenu>(), nullptr);
}

TEST_F(StartUpScreensTest, StartMessageWaitsForAConfirmation) {
  // A saved index skips the language menu, so the English start message appears directly.
  scope.folder.writeFile("langid", std::string("\0\0\0\0", 4));
  start(true);
  StartMessageMenu* message = current<StartMessageMenu>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->okLabel->view(), u"OK");
  ASSERT_EQ(message->lines->length, 1);
  // The message is short enough to stay on one line.
  EXPECT_EQ(DPtr<DString>(message->lines[0])->view(), u"HELLO THERE");
  // The OK area: (0, 298) and 24 x 22, its edges included.
  EXPECT_EQ((std::vector<int32_t>{message->okArea[0], message->okArea[1], message->okArea[2],
                                  message->okArea[3]}),
            (std::vector<int32_t>{0, 298, 24, 22}));
  // Arrow keys do not confirm the message; the check below shows their flags were cleared.
  press(&ActionFlags::down);
  press(&ActionFlags::right);
  scope.clock.advance(200);
  // At exactly 200 ms the tap inside the area is ignored. (25, 310) is one pixel right of the
  // area, and (10, 297) is one pixel above it.
  pressAt(5, 310);
  pressAt(25, 310);
  scope.clock.advance(1);
  pressAt(25, 300);
  pressAt(10, 297);
  EXPECT_NE(current<StartMessageMenu>(), nullptr);
  EXPECT_FALSE(ScreenCanvas::s_actionFlags.down || ScreenCanvas::s_actionFlags.right);
  // (24, 320) is the area's far corner, 0 + 24 and 298 + 22, and it counts because edges are
  // included.
  pressAt(24, 320);
  EXPECT_NE(dynamic_cast<RecordingScreen*>(GameLib::s_currentGame.get()), nullptr);
}

TEST_F(StartUpScreensTest, FireOnTheStartMessageGoesOn) {
  scope.folder.writeFile("langid", std::string("\0\0\0\0", 4));
  start(true);
  ASSERT_NE(current<StartMessageMenu>(), nullptr);
  // Fire confirms at once, with no waiting time.
  press(&ActionFlags::fire);
  EXPECT_NE(dynamic_cast<RecordingScreen*>(GameLib::s_currentGame.get()), nullptr);
}

// 240 pixels wide: lines up to 192; letters 6, the space 4, text lines 10 + 5 apart.
TEST(WrapMessageTest, GreedyLines) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  const std::u16string word16(16, u'A');
  const std::u16string word15(15, u'B');
  const std::u16string word32(32, u'C');
  const std::u16string word33(33, u'D');
  // 32 letters make 192 pixels, which fits exactly. 16 + space + 15 makes 96 + 4 + 90 = 190, which
  // fits, while 16 + space + 16 makes 196, which does not. A 33-letter word (198) is not broken:
  // it follows an empty first line, or stands on a line of its own. A double space is kept as
  // written.
  const Case cases[] = {
      {u"", {}},
      {u"HELLO", {u"HELLO"}},
      {word32, {word32}},
      {word16 + u" " + word15, {word16 + u" " + word15}},
      {word16 + u" " + word16, {word16, word16}},
      {word33, {u"", word33}},
      {u"A " + word33 + u" B", {u"A", word33, u"B"}},
      {u"A  B", {u"A  B"}},
  };
  AssetArchive archive;
  menus_test::addFont(archive, "r/");
  archive.mount({u"r/"});
  // Loads the font from the "r/" folder mounted above.
  tqm::gamelib::ImageFont::loadFonts(nullptr, u"", false);
  ScreenCanvas::s_screenWidth = 240;
  ScreenCanvas::s_screenHeight = 320;
  DPtr<StartMessageMenu> message = new StartMessageMenu();
  // The width is set directly, so no layout is needed for this test.
  message->wrapWidth = 192;
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.text));
    message->wrapMessage(c.text.c_str());
    std::vector<std::u16string> lines;
    for (int32_t i = 0; i < message->lines->length; ++i)
      lines.emplace_back(DPtr<DString>(message->lines[i])->view());
    EXPECT_EQ(lines, c.lines);
    // The lines are centred with a pitch of 15. For three lines: (320 - 45) >> 1 = 137; for none:
    // 160.
    EXPECT_EQ(message->firstLineY, (320 - 15 * static_cast<int32_t>(c.lines.size())) >> 1);
  }
  // Clears the statics this test set, so later tests do not inherit them.
  message = nullptr;
  Game::s_instance = nullptr;
  ScreenCanvas::s_screenWidth = 0;
  ScreenCanvas::s_screenHeight = 0;
}

}  // namespace
}  // namespace zelvar
