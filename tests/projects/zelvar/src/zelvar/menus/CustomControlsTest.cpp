// The key table of the key screen: defaults, capture, commands, the stylus and the store
// "keys_ZelvarOndel".
#include "zelvar/menus/CustomControls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/microedition/rms/DRecordStore.h"
#include "gamelib/StringManager.h"
#include "platform/notices.h"
#include "projects/zelvar/src/zelvar/menus/PageFixture.h"
#include "support/ByteArrays.h"
#include "win/KeyTranslation.h"
#include "zelvar/menus/StoreClose.h"

namespace zelvar::test {
namespace {

using tqm::rms::DRecordStore;
using Rows = std::vector<std::vector<int32_t>>;

// The five pairs a first run shows, one per action in the order of the names set in the
// constructor; the damaged-store test expects the table to fall back to exactly these.
const Rows kDefaultRows = {{50, 38}, {56, 40}, {52, 37}, {54, 39}, {53, 10002}};
// Queued with the right soft flag to end a capture; the damaged-store test also lists this code
// among those a stored record must not hold.
constexpr int32_t kRightSoftCode = -7;

DPtr<DObjectArrayOf<DString>> split(const char16_t* list) {
  return tqm::gamelib::StringManager::split(list, u';');
}

// PageFixture supplies the `folder` and `clock` members used below, so each test reads and writes
// its own program folder and controls time.
class CustomControlsTest : public PageFixture {
 protected:
  // The labels the screen lays out: five action names, one per key row, and the three command rows
  // (default at row 5, OK at row 6, cancel at row 7, as FireOnTheCommandRows shows).
  CustomControlsTest() {
    Game::s_strCntrl = split(u"UP;DOWN;LEFT;RIGHT;FIRE");
    Game::s_strDefault = u"DEFAULTS";
    Game::s_strCancel = u"CANCEL";
    Game::s_strOk = u"OK";
  }

  // The screen height is set before construction because it decides which command rows can be
  // reached: 208 reaches row 7, 207 stops at row 5. loadKeys gives the stored table, or the
  // defaults when there is none.
  DPtr<CustomControls> made(int32_t screenHeight = 320) {
    ScreenCanvas::s_screenHeight = screenHeight;
    DPtr<CustomControls> controls = new CustomControls(31);
    controls->init(u"ZelvarOndel");
    controls->loadKeys();
    return controls;
  }

  // Rows whose array is null are left out, so the defaults compare as five two-key pairs.
  static Rows rows(const DPtr<CustomControls>& controls) {
    Rows out;
    for (int32_t action = 0; action < CustomControls::kActions; ++action) {
      DPtr<DintArray> row = controls->keys[action];
      if (!row) continue;
      out.push_back({row[0], row[1]});
    }
    return out;
  }

  // Opening with create set makes a missing store read as no records rather than an error; record
  // ids run from 1 to getNumRecords.
  static std::vector<std::string> storedRecords() {
    std::vector<std::string> out;
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"keys_ZelvarOndel", true);
    for (int32_t id = 1; id <= store->getNumRecords(); ++id) {
      DPtr<tqm::lang::DbyteArray> record = store->getRecord(id);
      out.emplace_back(reinterpret_cast<const char*>(record->data), record->length);
    }
    store->closeRecordStore();
    return out;
  }

  // Each code as four big-endian bytes, eight per row; codes(50, 42) gives 00 00 00 32 00 00 00
  // 2A.
  static std::string codes(int32_t first, int32_t second) {
    std::string bytes;
    for (int32_t v : {first, second})
      for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
    return bytes;
  }

  // One tick with the given flags; `code` is the key taken from the queue.
  static int32_t tick(const DPtr<CustomControls>& controls, void (*press)(tqm::gamelib::ActionFlags&),
                      int32_t code = 0) {
    // Flags are cleared first so nothing pressed on an earlier tick is still seen.
    ScreenCanvas::s_actionFlags = {};
    press(ScreenCanvas::s_actionFlags);
    ScreenCanvas::s_keyCode = code;
    return controls->handleInput();
  }
  // Every key helper also sets anyKey; a stylus tap sets only pointerPressed.
  static void fire(tqm::gamelib::ActionFlags& f) { f.fire = f.anyKey = true; }
  static void down(tqm::gamelib::ActionFlags& f) { f.down = f.anyKey = true; }
  static void right(tqm::gamelib::ActionFlags& f) { f.right = f.anyKey = true; }
  static void leftSoft(tqm::gamelib::ActionFlags& f) { f.leftSoft = f.anyKey = true; }
  static void rightSoft(tqm::gamelib::ActionFlags& f) { f.rightSoft = f.anyKey = true; }
  static void anyKey(tqm::gamelib::ActionFlags& f) { f.anyKey = true; }
  static void tap(tqm::gamelib::ActionFlags& f) { f.pointerPressed = true; }
};

// Loading the defaults writes nothing, and a second loadKeys gives back the same key table.
TEST_F(CustomControlsTest, AFirstRunShowsTheFirstTwoDefaultKeysOfEachAction) {
  DPtr<CustomControls> controls = made();
  EXPECT_EQ(controls->rowCount, 5);
  EXPECT_EQ(rows(controls), kDefaultRows);
  EXPECT_TRUE(storedRecords().empty());
  EXPECT_EQ(controls->loadKeys(), controls->keys);
}

// The cursor starts on row 0, column 0. Fire starts a capture; 53 is then taken from fire's first
// slot, which is left as -1, and placed in the selected cell in place of 50.
TEST_F(CustomControlsTest, ACapturedKeyInUseElsewhereMovesToTheSelectedCell) {
  DPtr<CustomControls> controls = made();
  EXPECT_EQ(tick(controls, fire), CustomControls::kStay);
  ASSERT_TRUE(controls->capturing);
  EXPECT_EQ(tick(controls, anyKey, 53), CustomControls::kStay);  // fire's first key
  EXPECT_FALSE(controls->capturing);
  EXPECT_EQ(rows(controls), (Rows{{53, 38}, {56, 40}, {52, 37}, {54, 39}, {-1, 10002}}));
}

// The left soft key and a stylus press leave the capture running; the right soft key ends it with
// no cell changed.
TEST_F(CustomControlsTest, TheSoftKeysDuringACapture) {
  DPtr<CustomControls> controls = made();
  tick(controls, fire);
  tick(controls, leftSoft, -6);
  EXPECT_TRUE(controls->capturing) << "the left soft key cannot be assigned";
  tick(controls, tap);
  EXPECT_TRUE(controls->capturing) << "a stylus press does not end a capture";
  tick(controls, rightSoft, kRightSoftCode);
  EXPECT_FALSE(controls->capturing);
  EXPECT_EQ(rows(controls), kDefaultRows);
}

// Right moves to column 1, so 42 replaces 38. The left soft key then saves five eight-byte
// records. A later capture of 99 is undone by cancel, which reads 42 back from the store and
// writes nothing.
TEST_F(CustomControlsTest, OkSavesEightBytesPerRowAndCancelReloadsTheStoredKeys) {
  DPtr<CustomControls> controls = made();
  tick(controls, right);
  tick(controls, fire);
  tick(controls, anyKey, 42);
  EXPECT_EQ(tick(controls, leftSoft), CustomControls::kConfirmed);
  const std::vector<std::string> expected = {codes(50, 42), codes(56, 40), codes(52, 37),
                                             codes(54, 39), codes(53, 10002)};
  EXPECT_EQ(storedRecords(), expected);

  tick(controls, fire);
  tick(controls, anyKey, 99);
  EXPECT_EQ(rows(controls)[0], (std::vector<int32_t>{50, 99}));
  EXPECT_EQ(tick(controls, rightSoft), CustomControls::kCancelled);
  EXPECT_EQ(rows(controls)[0], (std::vector<int32_t>{50, 42}));
  EXPECT_EQ(storedRecords(), expected);
}

// Three three-byte records are already in the store; saving overwrites ids 1 to 3 and adds 4 and
// 5, so there are exactly five.
TEST_F(CustomControlsTest, SavingIntoAStoreOfThreeRecordsReplacesThemAndAddsTwo) {
  DPtr<CustomControls> controls = made();
  {
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"keys_ZelvarOndel", true);
    DPtr<tqm::lang::DbyteArray> junk = new tqm::lang::DbyteArray(3);
    for (int i = 0; i < 3; ++i) store->addRecord(junk, 0, 3);
    store->closeRecordStore();
  }
  controls->saveKeys();
  const std::vector<std::string> stored = storedRecords();
  ASSERT_EQ(stored.size(), 5u);
  for (size_t r = 0; r < stored.size(); ++r)
    EXPECT_EQ(stored[r], codes(kDefaultRows[r][0], kDefaultRows[r][1])) << r;
}

// A short record, or a key code no key press gives (a byte of a code changed), gives the
// defaults. The store was damaged: it is kept aside, and cancel, which reads it again, tells the
// player once.
TEST_F(CustomControlsTest, CancelOverADamagedStoreGivesTheDefaultsAndTellsOfTheReset) {
  // A three-byte record is too short; the codes that follow each come from a valid code with one
  // byte changed, or are values no key press gives.
  std::vector<std::string> damages = {std::string(3, '\x00')};
  for (const int32_t code : {static_cast<int32_t>(0xff000034), 0x00000134, 0x00010034, 0x7fffffff,
                             INT32_MIN, -7, 9999, 10005})
    damages.push_back(codes(50, code));
  for (const std::string& record : damages) {
    SCOPED_TRACE(::testing::PrintToString(record));
    // Each case starts with no store and no notice given yet.
    std::filesystem::remove_all(folder.path() / "rms");
    StoreNotices::clear();
    DPtr<CustomControls> controls = made();
    // A saved table that differs from the defaults shows that the later defaults come from the
    // damage and not from a store that was never written.
    controls->keys[0][0] = 7;
    controls->saveKeys();
    {
      DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"keys_ZelvarOndel", true);
      // Only record 2, the DOWN row, is damaged; the other four stay valid.
      store->setRecord(2, bytesOf(record), 0, static_cast<int32_t>(record.size()));
      store->closeRecordStore();
    }
    // The damaged file as written, to be compared with the copy kept aside.
    const std::string damaged = folder.readFile("rms/keys_ZelvarOndel");
    platform::clearNotices();
    EXPECT_EQ(tick(controls, rightSoft), CustomControls::kCancelled);
    EXPECT_EQ(rows(controls), kDefaultRows);
    EXPECT_EQ(folder.readFile("rms/keys_ZelvarOndel.damaged"), damaged);
    // A second cancel reads the store again, yet the player is still told only once.
    EXPECT_EQ(tick(controls, rightSoft), CustomControls::kCancelled);
    ASSERT_EQ(platform::messageBoxes().size(), 1u);
    EXPECT_EQ(platform::messageBoxes()[0].text,
              u"The saved key assignments were damaged and have been reset; the damaged file is "
              u"kept as \"rms/keys_ZelvarOndel.damaged\".");
  }
}

// Ten presses of down are more than either layout has rows, so the cursor ends on the lowest row
// it can reach.
TEST_F(CustomControlsTest, CommandRowsOnTallAndLowScreens) {
  struct Case {
    int32_t screenHeight;
    int32_t lowestRow;
  };
  for (const Case& c : {Case{208, 7}, Case{207, 5}}) {
    DPtr<CustomControls> controls = made(c.screenHeight);
    for (int i = 0; i < 10; ++i) tick(controls, down);
    EXPECT_EQ(controls->cursorRow, c.lowestRow) << c.screenHeight;
  }
}

TEST_F(CustomControlsTest, FireOnTheCommandRows) {
  DPtr<CustomControls> controls = made();
  tick(controls, fire);
  tick(controls, anyKey, 7);
  for (int i = 0; i < 5; ++i) tick(controls, down);
  EXPECT_EQ(tick(controls, fire), CustomControls::kStay);
  EXPECT_EQ(rows(controls), kDefaultRows) << "default resets without leaving";
  EXPECT_TRUE(storedRecords().empty());
  tick(controls, down);
  EXPECT_EQ(tick(controls, fire), CustomControls::kConfirmed);
  EXPECT_EQ(storedRecords().size(), 5u);
  controls->cursorRow = 7;
  EXPECT_EQ(tick(controls, fire), CustomControls::kCancelled);
}

// keyColumn1 is one pixel past the label and the first key column, so it lands in column 1. The
// cases show rows 0 to 4 as key rows, a blank row at 5h, command rows from 6h to 8h, the box
// including its right edge x + width, and taps outside or on the blank row leaving the cursor
// where it was.
TEST_F(CustomControlsTest, StylusPicksCellsAndCommandRows) {
  DPtr<CustomControls> controls = made();
  const int32_t h = controls->rowHeight;
  const int32_t keyColumn1 = controls->x + controls->labelWidth + controls->columnWidth + 1;
  struct Case {
    int32_t px, py;
    int32_t row, column;  // the cursor afterwards
  };
  const Case cases[] = {
      {controls->x, controls->y + 2 * h, 2, 0},                  // on the label: column 0
      {keyColumn1, controls->y + 4 * h + 1, 4, 1},               // the last key row
      {keyColumn1, controls->y + 5 * h + 1, 4, 1},               // the empty row moves nothing
      {controls->x + controls->width, controls->y + 6 * h, 5, 1},  // default, right edge
      {controls->x + 1, controls->y + 8 * h + 1, 7, 0},          // cancel
      {controls->x + controls->width + 1, controls->y, 7, 0},    // right of the box
      {controls->x, controls->y + 9 * h, 7, 0},                  // below the box
  };
  for (const Case& c : cases) {
    // Each tap comes 201 ms after the one before it, beyond the 200 ms guard tested below.
    clock.advance(201);
    ScreenCanvas::s_pointerX = c.px;
    ScreenCanvas::s_pointerY = c.py;
    tick(controls, tap);
    EXPECT_EQ(controls->cursorRow, c.row) << c.px << "," << c.py;
    EXPECT_EQ(controls->cursorColumn, c.column) << c.px << "," << c.py;
  }
}

// The first tap selects the cell at row 1, column 1. A tap 200 ms later does nothing more, and the
// third tap, 201 ms after the first, starts a capture as fire would.
TEST_F(CustomControlsTest, ASecondTapOnACellActsAsFireOnlyAfterTheGuard) {
  DPtr<CustomControls> controls = made();
  ScreenCanvas::s_pointerX = controls->x + controls->labelWidth + 2;
  ScreenCanvas::s_pointerY = controls->y + controls->rowHeight + 2;
  clock.advance(1000);
  tick(controls, tap);
  EXPECT_FALSE(controls->capturing);
  clock.advance(200);
  tick(controls, tap);
  EXPECT_FALSE(controls->capturing) << "within 200 ms";
  clock.advance(1);
  tick(controls, tap);
  EXPECT_TRUE(controls->capturing);
}

// A label that takes up almost all of the width squeezes the key columns down to a minimum of one
// pixel, and a tap on the box's right edge then selects column 0.
TEST_F(CustomControlsTest, LongNamesOnANarrowScreenKeepEveryColumnAPixelWide) {
  Game::s_frameMetrics[2] = 40;
  Game::s_strCntrl = split(u"A VERY LONG NAME;B;C;D;E");
  DPtr<CustomControls> controls = made();
  EXPECT_EQ(controls->columnWidth, 1);
  clock.advance(1000);
  ScreenCanvas::s_pointerX = controls->x + controls->width;
  ScreenCanvas::s_pointerY = controls->y + 1;
  tick(controls, tap);
  EXPECT_EQ(controls->cursorColumn, 0);
}

// Every code a key press can give on any kind of device, and the empty slot, is held: a table
// holding it reads back whole.
TEST_F(CustomControlsTest, EveryCodeAKeyGivesReadsBack) {
  using tqm::host::KeyDevice;
  // The empty slot has to survive a round trip as well as every translated key.
  std::vector<int32_t> given = {CustomControls::kEmptySlot};
  std::vector<uint32_t> virtualKeys;
  // All 256 virtual keys, plus the three negative codes, for each device kind and for both press
  // and release; keys that translateKey drops add nothing.
  for (uint32_t key = 0; key <= 0xFF; ++key) virtualKeys.push_back(key);
  // The device's back and volume keys come with negative codes.
  for (int32_t key : {-4, -3, -2}) virtualKeys.push_back(static_cast<uint32_t>(key));
  for (const KeyDevice device : {KeyDevice{}, KeyDevice{.smartphone = true}, KeyDevice{.kovs = true}})
    for (const uint32_t key : virtualKeys)
      for (const auto event : {tqm::host::KeyEvent::Press, tqm::host::KeyEvent::Release})
        if (const std::optional<int32_t> code = tqm::host::translateKey(key, event, device))
          given.push_back(*code);
  DPtr<CustomControls> controls = made();
  for (const int32_t code : given) {
    SCOPED_TRACE(code);
    // The same code stored in all five rows, so a code refused in any row makes readKeyRecords
    // report a failure.
    DPtr<DObjectArrayOf<tqm::lang::DbyteArray>> records =
        new DObjectArrayOf<tqm::lang::DbyteArray>(5);
    for (int32_t row = 0; row < 5; ++row) records[row] = bytesOf(codes(code, 38));
    EXPECT_TRUE(controls->readKeyRecords(records));
    EXPECT_EQ(rows(controls)[4], (std::vector<int32_t>{code, 38}));
  }
}

}  // namespace
}  // namespace zelvar::test
