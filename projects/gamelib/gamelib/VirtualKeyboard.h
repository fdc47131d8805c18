#pragma once
// The on-screen letter grid for typing a name: the letters, two command cells ("OK" and "<-"),
// a cursor and the name with a blinking caret. Driven once a tick from the canvas's action
// flags and pointer; typed characters come from the raw key code.
#include <cstdint>

#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "graphics_common/microedition/lcdui/DImage.h"
#include "win/microedition/lcdui/DFont.h"

namespace tqm::gamelib {

using lang::DPtr;
using lang::DString;
using microedition::lcdui::DFont;
using microedition::lcdui::DGraphics;
using microedition::lcdui::DImage;

class VirtualKeyboard : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(VirtualKeyboard)

  static constexpr int32_t kColumns = 6;
  static constexpr int32_t kMaxNameLength = 9;
  // What a name may hold: the grid's letters, in the grid's order.
  static constexpr char16_t kNameCharacters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ- ";
  // Labels and the cursor box sit this far below their cell's row line.
  static constexpr int32_t kCellDrop = 4;

  VirtualKeyboard() = default;

  // Lays the grid out for the screen and starts with the name "NEMO".
  void init();
  // One tick of input; reads and clears the action flags it uses. Asks the platform for typed
  // text (platform::setTextEntry) for the tick.
  void handleInput();
  // Selects and fires the cell under the pointer, or presses a soft key. Nothing matches
  // before the first paint has sized the grid.
  void hitTest();
  // `background` may be null.
  void paint(DPtr<DGraphics> g, DPtr<DImage> background);
  // How far below the centre line the first paint puts the grid's top, and how far above it
  // the name's line.
  static int32_t gridDrop();
  static int32_t nameRise();
  // Rows the grid takes: the command cells follow the last character in its row.
  int32_t gridRows() const;

  // The layout and state the name-entry screen and the loading read and set.
  int32_t gridX = 0;
  int32_t gridY = 0;  // replaced by the first paint
  int32_t nameX = 0;
  int32_t nameY = 0;  // replaced by the first paint
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t letterColor = 0;
  int32_t cursorColor = 0;
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  int32_t cursorIndex = 0;  // charset length: "OK"; charset length + 1: "<-"
  int32_t cursorColumn = 0;
  int32_t cursorRow = 0;
  int32_t lastRowCells = 0;  // command cells included
  int32_t gridWidth = 0;
  int32_t gridHeight = 0;
  int32_t maxNameLength = kMaxNameLength;
  bool done = false;  // the owner clears it
  bool caretVisible = false;
  int64_t caretToggleTime = 0;
  int64_t lastPointerHitTime = 0;
  int32_t centreY = 0;
  DPtr<DString> charset;
  DPtr<DString> name;
  DPtr<DFont> font;
  DPtr<DString> title;

 private:
  // Appends a typed character the grid offers; false when nothing was typed.
  bool typeCharacter(char16_t unit);
  // `code`: the key pressed in this tick, 0 for none.
  void moveOrCommand(int32_t code);
  void deleteLast();
  // Cells in `row`: the last row may be short.
  int32_t cellsInRow(int32_t row) const;
  void pullColumnIntoLastRow();
  DPtr<DString> labelOf(int32_t cell) const;
  void drawCentred(const DPtr<DGraphics>& g, const DPtr<DString>& label, int32_t cellX,
                   int32_t cellY);

  bool m_painted = false;  // the first paint places the grid and the name
};

}  // namespace tqm::gamelib
