#pragma once
// The player's key table: two keys per game action of the mask, shown as a grid (one row per
// action, two key columns) with the command rows default, OK and cancel below an empty row.
// The cursor moves with the direction keys or the stylus; fire on a key cell captures the next
// key into it. The table is the game canvas's key set 1 itself, so play picks edits up the next
// time it selects that set. Stored in "keys_" + the application name, one record per key row
// of two big-endian 32-bit key codes; -1 is an empty slot.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/lang/DObjectArray.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "win/microedition/lcdui/DFont.h"
#include "zelvar/menus/StoreClose.h"

namespace zelvar {

using tqm::lang::DintArray2d;
using tqm::lang::DObjectArrayOf;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DFont;
using tqm::microedition::lcdui::DGraphics;

class CustomControls : public tqm::lang::DObject {
 public:
  DOBJECT_CLASS_NAME(CustomControls)

  // Rows of the table, one per game action.
  static constexpr int32_t kActions = 18;
  static constexpr int32_t kEmptySlot = -1;
  // Below this screen height the OK and cancel rows are left out.
  static constexpr int32_t kCompactHeight = 208;
  // A second stylus press within this time is not looked at.
  static constexpr int64_t kPickGuardMs = 200;
  enum Result : int32_t { kStay = 0, kConfirmed = 1, kCancelled = 2 };

  explicit CustomControls(int32_t actionMask);

  // The table of zeros and the layout from the text rectangle and the current texts.
  void init(DPtr<DString> appName);
  // The row names and the command texts of the current language; the layout stays.
  void takeTexts();
  // The stored keys, or the defaults when the store is missing or short; the table itself. A
  // damaged store is noted to be told (StoreResets.h).
  DPtr<DintArray2d> loadKeys();
  // Failures are dropped: the table in memory keeps the edits.
  void saveKeys();
  // Stored records into the table, one per key row in row order; the defaults when there are
  // fewer records than rows, a record is too short for its row or holds a code no key press
  // gives, and then false.
  bool readKeyRecords(const DPtr<DObjectArrayOf<tqm::lang::DbyteArray>>& records);
  // One record per key row: its key codes.
  DPtr<DObjectArrayOf<tqm::lang::DbyteArray>> keyRecords() const;
  // The first default keys of each row's action.
  void resetToDefaults();
  // One tick of the screen.
  int32_t handleInput();
  // The stylus pick of a tick with the pointer pressed.
  void handlePointer();
  void paint(DPtr<DGraphics> g);

  int32_t cursorRow = 0;
  int32_t cursorColumn = 0;
  int64_t lastPickTime = 0;
  int32_t lastPickRow = 0;
  int32_t lastPickColumn = 0;
  int32_t rowHeight = 0;
  int32_t labelWidth = 0;
  int32_t columnWidth = 1;
  DPtr<DString> storeName;
  int32_t actionMask;
  int32_t rowCount = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t gridHeight = 0;
  int32_t height = 0;
  int32_t textColour = 0x000000;
  int32_t labelFillColour = 0x00215A;
  int32_t cursorColour = 0x292976;
  int32_t lineColour = 0x013EA9;
  bool compact = false;
  DPtr<DFont> font;
  DPtr<DObjectArrayOf<DString>> actionNames;
  DPtr<DString> defaultText;
  DPtr<DString> okText;
  DPtr<DString> cancelText;
  int32_t columns = 2;
  DPtr<DintArray2d> keys;
  bool capturing = false;

 private:
  // The game action of key row `row`: the row-th set bit of the mask.
  int32_t actionOfRow(int32_t row) const;
  int32_t nameCount() const { return actionNames ? actionNames->length : 0; }
  // The lowest row the cursor may reach: the cancel row, or the default row when compact.
  int32_t lastCursorRow() const { return compact ? rowCount : rowCount + 2; }
  void browse();
  void capture();
  void readStoredKeys();
  GameStore gameStore() const;
  void paintKeyRows(const DPtr<DGraphics>& g);
  void paintCommands(const DPtr<DGraphics>& g);
};

// One tick of the key screen: Game's key table's handleInput.
int32_t updateKeyConfigScreen();
// The whole key screen: frame and title, bottom strip, soft keys and the grid.
void paintKeyConfigScreen(DPtr<DGraphics> g);

}  // namespace zelvar
