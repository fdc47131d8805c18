/*
 * Tests VirtualKeyboard, the on-screen name grid, by setting ScreenCanvas's static key, action and
 * pointer state, calling handleInput or paint, and reading the keyboard's fields back. The fixture
 * builds a 240x320 screen and a fresh initialised keyboard, and TearDown resets the canvas and
 * GameScreen statics the tests write. A fake clock spaces pointer hits and drives the caret blink,
 * so tests advance it before presses and paints. The grid is placed on the first paint, so pointer
 * tests paint before pressing. One test instead feeds keys through a real canvas's key ring via
 * GameCanvasScope.
 */
#include "gamelib/VirtualKeyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/GameImage.h"
#include "gamelib/GameScreen.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "projects/gamelib/gamelib/GameCanvasScope.h"
#include "support/FakeClockScope.h"
#include "support/Narrow.h"
#include "support/RecordingGraphics.h"

namespace tqm::gamelib {
namespace {

constexpr int32_t kLeftSoftKey = 10000;  // any code the grid does not type

class VirtualKeyboardTest : public ::testing::Test {
 protected:
  // Each test starts on the 240x320 screen whose layout numbers (21x19 cells, gridX 57) the tests
  // expect.
  void SetUp() override { setScreen(240, 320); }
  void TearDown() override {
    // Canvas statics outlive a test; zeroing them keeps one test's sizes, flags or keys from
    // reaching the next.
    ScreenCanvas::s_screenWidth = ScreenCanvas::s_screenHeight = 0;
    ScreenCanvas::s_actionFlags = {};
    ScreenCanvas::s_keyCode = 0;
    GameScreen::s_softKeyImages = nullptr;
    GameScreen::s_strEnterName = nullptr;
  }
  void setScreen(int32_t width, int32_t height) {
    ScreenCanvas::s_screenWidth = width;
    ScreenCanvas::s_screenHeight = height;
    // setScreen also builds a new keyboard, so the layout made on its first paint follows the new
    // size, and cleared flags leave no stale action for it.
    ScreenCanvas::s_actionFlags = {};
    ImageFont::s_useSystemFont = true;
    m_screen = DImage::createImage(width, height);
    m_keyboard = new VirtualKeyboard();
    m_keyboard->init();
  }
  void paint() { m_keyboard->paint(m_screen->getGraphics(), nullptr); }
  // A key event as the canvas turns it into flags.
  void key(int32_t code, bool ActionFlags::*action = nullptr) {
    // The action member pointer, when given, raises one more flag such as fire or left on top of
    // the key code.
    ScreenCanvas::s_keyCode = code;
    ScreenCanvas::s_keyCodePressed = true;
    ScreenCanvas::s_actionFlags.anyKey = true;
    if (action) ScreenCanvas::s_actionFlags.*action = true;
    m_keyboard->handleInput();
  }
  void press(int32_t x, int32_t y) {
    ScreenCanvas::s_pointerX = x;
    ScreenCanvas::s_pointerY = y;
    // The keyboard clears this flag itself, and a press counts only when the fake clock has moved
    // 200 ms since the last accepted hit.
    ScreenCanvas::s_actionFlags.pointerPressed = true;
    m_keyboard->handleInput();
  }
  void placeCursor(int32_t column, int32_t row) {
    m_keyboard->cursorColumn = column;
    m_keyboard->cursorRow = row;
    // The three cursor fields are set together so they agree: column 2, row 4 gives index 2 + 4 *
    // 6 = 26.
    m_keyboard->cursorIndex = column + row * VirtualKeyboard::kColumns;
  }
  std::string name() const { return narrow(m_keyboard->name->view()); }

  FakeClockScope m_clock;
  AssetArchive m_archive;
  DPtr<DImage> m_screen;
  DPtr<VirtualKeyboard> m_keyboard;
};

TEST_F(VirtualKeyboardTest, TypedCharactersTheGridOffers) {
  struct Case {
    const char* what;
    std::vector<int32_t> codes;
    std::string name;
  };
  // Lower case is typed as upper case, a digit the grid lacks is dropped, and the name stops at
  // nine characters, so J is lost.
  const Case cases[] = {
      {"a lower-case letter", {'a'}, "A"},
      {"upper-case letters", {'Q', 'Z'}, "QZ"},
      {"hyphen and space", {'-', ' '}, "- "},
      {"a digit", {'1'}, ""},
      {"ten letters", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}, "ABCDEFGHI"},
  };
  for (const Case& c : cases) {
    m_keyboard->name = u"";
    for (int32_t code : c.codes) key(code);
    EXPECT_EQ(name(), c.name) << c.what;
  }
  // Handling a key consumes anyKey, so the flag left by the last key is cleared.
  EXPECT_FALSE(ScreenCanvas::s_actionFlags.anyKey);
}

// Keys typed faster than the ticks take them from the ring: each press comes while the previous
// key's release still waits there. The tick that takes a release types and deletes nothing.
TEST(VirtualKeyboardRingTest, EachPressTypesOnceWhenTheNextComesBeforeTheReleaseIsTaken) {
  GameCanvasScope scope;
  DPtr<VirtualKeyboard> keyboard = new VirtualKeyboard();
  keyboard->init();
  keyboard->name = u"";
  ScreenCanvas& canvas = *scope.canvas;
  const auto tick = [&] {
    ScreenCanvas::processNextKey();
    keyboard->handleInput();
  };
  constexpr int32_t kBackspace = 8;
  canvas.keyPressed('-');
  tick();
  // The previous code's release is queued just before the next press, so the first tick of each
  // pair takes the release and the second the press; backspace removes B, leaving "-C".
  for (int32_t code : {int32_t{'B'}, kBackspace, int32_t{'C'}}) {
    canvas.keyReleased(ScreenCanvas::s_keyCode);
    canvas.keyPressed(code);
    tick();
    tick();
  }
  EXPECT_EQ(narrow(keyboard->name->view()), "-C");
}

TEST_F(VirtualKeyboardTest, StartsWithTheDefaultNameAndTheTitle) {
  // The title is taken from s_strEnterName at init, so init runs again after setting it.
  GameScreen::s_strEnterName = u"ENTER NAME";
  m_keyboard->init();
  EXPECT_EQ(name(), "NEMO");
  EXPECT_EQ(narrow(m_keyboard->title->view()), "ENTER NAME");
  // The grid is centred: six 21-pixel columns take 126 of 240 pixels, so gridX = 114 / 2 = 57.
  EXPECT_EQ(m_keyboard->gridX, (240 - 6 * 21) / 2);
}

TEST_F(VirtualKeyboardTest, CommandCellsAndKeys) {
  paint();
  struct Case {
    const char* what;
    std::string before;
    int32_t column, row;  // the cursor
    int32_t code;
    bool ActionFlags::*action;
    std::string after;
    bool done;
  };
  const auto fire = &ActionFlags::fire;
  // Member pointers choose the ActionFlags field key raises: confirm is the left soft key, back
  // the right one.
  const auto confirm = &ActionFlags::leftSoft;
  const auto back = &ActionFlags::rightSoft;
  // Cell (4,4) is OK and (5,4) is <-. OK, the confirm key, enter (13) and line feed (10) finish
  // only with a non-empty name; <-, backspace (8) and the back key drop the last character; fire
  // on a letter types it unless nine are there.
  const Case cases[] = {
      {"fire on a letter", "AB", 2, 0, 0, fire, "ABC", false},
      {"fire on a letter with a full name", "ABCDEFGHI", 2, 0, 0, fire, "ABCDEFGHI", false},
      {"fire on OK", "AB", 4, 4, 0, fire, "AB", true},
      {"fire on OK with no name", "", 4, 4, 0, fire, "", false},
      {"fire on <-", "AB", 5, 4, 0, fire, "A", false},
      {"fire on <- with no name", "", 5, 4, 0, fire, "", false},
      {"the confirm key", "AB", 0, 0, kLeftSoftKey, confirm, "AB", true},
      {"the confirm key with no name", "", 0, 0, kLeftSoftKey, confirm, "", false},
      {"enter", "AB", 0, 0, 13, nullptr, "AB", true},
      {"line feed", "AB", 0, 0, 10, nullptr, "AB", true},
      {"the back key", "AB", 0, 0, 10001, back, "A", false},
      {"backspace", "AB", 0, 0, 8, nullptr, "A", false},
      {"backspace with no name", "", 0, 0, 8, nullptr, "", false},
  };
  for (const Case& c : cases) {
    m_keyboard->name = DPtr<DString>(std::u16string(c.before.begin(), c.before.end()).c_str());
    // done is reset so each case shows whether this one key finishes entry.
    m_keyboard->done = false;
    placeCursor(c.column, c.row);
    key(c.code, c.action);
    EXPECT_EQ(name(), c.after) << c.what;
    EXPECT_EQ(m_keyboard->done, c.done) << c.what;
  }
}

TEST_F(VirtualKeyboardTest, TheCursorWrapsAroundRowsAndColumns) {
  // 26 letters and the two commands: the last row holds Y, Z, OK and <-.
  m_keyboard->charset = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  paint();
  // 26 letters plus OK and <- make 28 cells: four full rows of six and a last row of 28 - 24 = 4.
  ASSERT_EQ(m_keyboard->rows, 5);
  ASSERT_EQ(m_keyboard->lastRowCells, 4);
  struct Case {
    int32_t column, row;
    bool ActionFlags::*action;
    int32_t toColumn, toRow;
  };
  // Left and right wrap within a row, on the last row within its four cells; moving into the last
  // row from column 5, down or up, clamps to its last cell, column 3; down from the last row wraps
  // to row 0.
  const Case cases[] = {
      {0, 0, &ActionFlags::left, 5, 0},  {5, 0, &ActionFlags::right, 0, 0},
      {0, 4, &ActionFlags::left, 3, 4},  {3, 4, &ActionFlags::right, 0, 4},
      {5, 3, &ActionFlags::down, 3, 4},  {5, 0, &ActionFlags::up, 3, 4},
      {2, 4, &ActionFlags::down, 2, 0},  {2, 1, &ActionFlags::up, 2, 0},
  };
  for (const Case& c : cases) {
    placeCursor(c.column, c.row);
    // Code -1 is passed so that the move comes from the action flag alone.
    key(-1, c.action);
    EXPECT_EQ(m_keyboard->cursorColumn, c.toColumn) << c.column << "," << c.row;
    EXPECT_EQ(m_keyboard->cursorRow, c.toRow) << c.column << "," << c.row;
    EXPECT_EQ(m_keyboard->cursorIndex, c.toColumn + c.toRow * 6);
  }
}

TEST_F(VirtualKeyboardTest, AFullLastRowKeepsTheColumn) {
  paint();
  // The default charset fills the last row, so down from column 5 keeps column 5 and right from
  // there wraps to 0.
  ASSERT_EQ(m_keyboard->lastRowCells, 6);
  placeCursor(5, 3);
  key(-1, &ActionFlags::down);
  EXPECT_EQ(m_keyboard->cursorColumn, 5);
  EXPECT_EQ(m_keyboard->cursorRow, 4);
  key(-1, &ActionFlags::right);
  EXPECT_EQ(m_keyboard->cursorColumn, 0);
}

TEST_F(VirtualKeyboardTest, PointerPressesSelectAndFireCells) {
  m_clock.advance(1000);
  press(100, 200);
  // With no grid placed yet, the press at (100, 200) hits nothing.
  EXPECT_EQ(name(), "NEMO") << "no grid before the first paint";
  paint();
  const int32_t left = m_keyboard->gridX;
  const int32_t top = m_keyboard->gridY;
  struct Case {
    const char* what;
    int32_t x, y;
    std::string name;
  };
  // Cells are 21 by 19 from gridX, gridY: left + 125 is still column 5 (F) and top + 19 is row 1
  // (G), while left + 126, top + 95 and top - 1 fall outside. The <- cell deletes from an empty
  // name, which stays empty.
  const Case cases[] = {
      {"the top-left corner", left, top, "A"},
      {"the last column", left + 6 * 21 - 1, top, "F"},
      {"the second row", left, top + 19, "G"},
      {"right of the grid", left + 6 * 21, top, ""},
      {"below the grid", left, top + 5 * 19, ""},
      {"above the grid", left, top - 1, ""},
      {"<-", left + 5 * 21, top + 4 * 19, ""},
  };
  for (const Case& c : cases) {
    m_keyboard->name = u"";
    // Each press comes 250 ms after the last, beyond the 200 ms spacing that would merge them.
    m_clock.advance(250);
    press(c.x, c.y);
    EXPECT_EQ(name(), c.name) << c.what;
    EXPECT_FALSE(ScreenCanvas::s_actionFlags.pointerPressed);
  }
}

TEST_F(VirtualKeyboardTest, PressesCloserThan200MsAreOneHit) {
  paint();
  m_keyboard->name = u"";
  const int32_t x = m_keyboard->gridX;
  const int32_t y = m_keyboard->gridY;
  m_clock.advance(250);
  press(x, y);
  // The press 150 ms after the hit is dropped; the next, 100 ms later, is 250 ms after the
  // accepted hit and types, so the spacing counts from the last accepted hit, not the last press.
  m_clock.advance(150);
  press(x, y);
  EXPECT_EQ(name(), "A");
  m_clock.advance(100);
  press(x, y);
  EXPECT_EQ(name(), "AA");
}

TEST_F(VirtualKeyboardTest, SoftKeyCornersConfirmAndDelete) {
  paint();
  m_clock.advance(250);
  press(5, 315);
  // Without soft-key images there are no corner areas, so this bottom-left press does nothing.
  EXPECT_FALSE(m_keyboard->done) << "no soft keys while their frames are released";
  DPtr<lang::DObjectArrayOf<GameImage>> softKeys = new lang::DObjectArrayOf<GameImage>(2);
  softKeys[0] = new GameImage(nullptr, 0, 0, 30, 20);
  softKeys[1] = new GameImage(nullptr, 0, 0, 40, 25);
  GameScreen::s_softKeyImages = softKeys;
  // The right image is 40x25, so (239, 295) lies in the bottom-right corner whose top row is 320 -
  // 25 = 295; it deletes the O of NEMO.
  press(239, 295);
  EXPECT_EQ(name(), "NEM");
  // The left image is 30x20, so (29, 300) is the last column and top row of the bottom-left
  // corner; it confirms the non-empty name.
  press(29, 300);
  EXPECT_TRUE(m_keyboard->done);
}

TEST_F(VirtualKeyboardTest, TheFirstPaintPlacesTheGridAndTheName) {
  struct Case {
    int32_t width, height;
    int32_t cellWidth, cellHeight;
    int32_t gridY, nameY;
  };
  // The system font stands in for the bitmap font here.
  const int32_t fontHeight = microedition::lcdui::DFont::getDefaultFont()->getHeight();
  // On 240x320 the grid's top is half the height, 160, with the name 3 pixels plus a font height
  // above; on the larger screens it sits 25 below the middle with the name 13 above, and only
  // 480x640 gets 35x29 cells.
  const Case cases[] = {
      {240, 320, 21, 19, 160, 160 - fontHeight - 3},
      {480, 640, 35, 29, 320 + 25, 320 - fontHeight - 13},
      {480, 800, 21, 19, 400 + 25, 400 - fontHeight - 13},
  };
  for (const Case& c : cases) {
    setScreen(c.width, c.height);
    // A preset gridY shows that the first paint overwrites it.
    m_keyboard->gridY = 7;  // as loading may set it
    paint();
    EXPECT_EQ(m_keyboard->cellWidth, c.cellWidth) << c.width << "x" << c.height;
    EXPECT_EQ(m_keyboard->cellHeight, c.cellHeight) << c.width << "x" << c.height;
    EXPECT_EQ(m_keyboard->gridY, c.gridY) << c.width << "x" << c.height;
    EXPECT_EQ(m_keyboard->nameY, c.nameY) << c.width << "x" << c.height;
    EXPECT_EQ(m_keyboard->gridWidth, 6 * c.cellWidth);
    EXPECT_EQ(m_keyboard->gridHeight, 5 * c.cellHeight);
    m_keyboard->gridY = 7;
    paint();
    EXPECT_EQ(m_keyboard->gridY, 7) << "only the first paint places the grid";
  }
}

TEST_F(VirtualKeyboardTest, TheCaretBlinksEveryHalfSecond) {
  // Advances add up: the clock reads 0, 500, 501, 801, 1002 and 1503 ms, and the caret shows at
  // 501, 801 and 1503 only.
  const std::pair<uint64_t, bool> steps[] = {{0, false},   {500, false}, {1, true},
                                             {300, true},  {201, false}, {501, true}};
  for (const auto& [advance, visible] : steps) {
    m_clock.advance(advance);
    paint();
    EXPECT_EQ(m_keyboard->caretVisible, visible) << "after " << advance;
  }
}

TEST_F(VirtualKeyboardTest, TheCaretIsALineOfEightPixelsJustAfterTheName) {
  // 501 ms puts the caret in its visible phase for each paint below.
  m_clock.advance(501);
  for (const char16_t* typed : {u"NEMO", u"NEMOWW", u""}) {
    SCOPED_TRACE(narrow(typed));
    m_keyboard->name = typed;
    DPtr<RecordingGraphics> g = new RecordingGraphics(m_screen);
    m_keyboard->paint(g, nullptr);
    ASSERT_TRUE(m_keyboard->caretVisible);
    // The caret starts one pixel right of the name and four above the font's bottom; an empty name
    // has zero width.
    const int32_t x = m_keyboard->nameX + ImageFont::stringWidth(m_keyboard->name) + 1;
    const int32_t y = m_keyboard->nameY + ImageFont::getHeight() - 4;
    // RecordingGraphics keeps a line's end point in width and height, so the caret runs from x to
    // x + 8 along row y.
    const std::vector<DrawCall> lines = g->of(DrawCall::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x, x);
    EXPECT_EQ(lines[0].y, y);
    EXPECT_EQ(lines[0].width, x + 8) << "the line's end";
    EXPECT_EQ(lines[0].height, y);
  }
}

TEST_F(VirtualKeyboardTest, TheCursorIsFramedInItsColour) {
  paint();
  DPtr<lang::DintArray> rgb = new lang::DintArray(1);
  // The pixel 2 right and 4 below the grid's corner falls on the frame of the cursor at cell (0,
  // 0).
  m_screen->getRGB(rgb, 0, 1, m_keyboard->gridX + 2, m_keyboard->gridY + 4, 1, 1);
  // The colour sits in the low three bytes as red, green, blue; low red and blue with high green
  // make the frame green.
  const auto pixel = static_cast<uint32_t>(rgb[0]);
  EXPECT_LT(pixel >> 16 & 0xFF, 0x20u);
  EXPECT_GT(pixel >> 8 & 0xFF, 0x90u);
  EXPECT_LT(pixel & 0xFF, 0x20u);
}

}  // namespace
}  // namespace tqm::gamelib
