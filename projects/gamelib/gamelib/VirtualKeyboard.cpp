/*
 * A name-entry grid. init sets the layout and the defaults; handleInput turns pointer hits and key
 * flags into typing, cursor moves and commands; paint draws the grid. While drawing, paint also
 * counts rows and lastRowCells and sets the grid size, and both handleInput and hitTest go by what
 * the last paint counted. The cells after charset's letters are OK and then delete, so valid cell
 * indexes run from 0 to the letter count plus 1. done is set when OK is taken with a non-empty
 * name.
 */
#include "gamelib/VirtualKeyboard.h"

#include "common/lang/DObjectArray.h"
#include "gamelib/GameImage.h"
#include "gamelib/GameLib.h"
#include "gamelib/GameScreen.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "platform/input.h"

namespace tqm::gamelib {

namespace {

// A pointer hit within 200 ms of the last accepted one, or of init, is ignored.
constexpr int64_t kPointerGuardMs = 200;
constexpr int64_t kCaretBlinkMs = 500;
constexpr int32_t kKeyBackspace = 8;
constexpr int32_t kKeyLineFeed = 10;
constexpr int32_t kKeyEnter = 13;
// Anchor bits for the top and the horizontal centre, as in DGraphics.
constexpr int32_t kTopHCenter = 16 | 1;

DPtr<DString> unitText(char16_t unit) {
  const char16_t text[] = {unit, 0};
  return text;
}

}  // namespace

void VirtualKeyboard::init() {
  // Only a 480x640 screen gets the larger cells.
  const bool large = ScreenCanvas::s_screenWidth == 480 && ScreenCanvas::s_screenHeight == 640;
  cellWidth = large ? 35 : 21;
  cellHeight = large ? 29 : 19;
  columns = kColumns;
  // Centres the grid: 10 columns of 21 pixels on a 240-wide screen give (240 - 210) / 2 = 15.
  gridX = (ScreenCanvas::s_screenWidth - columns * cellWidth) >> 1;
  // gridY and nameY get their real positions on the first paint.
  gridY = 0;
  nameX = gridX + 5;
  nameY = 0;
  letterColor = 0x000000;
  cursorColor = 0x11AA11;
  maxNameLength = kMaxNameLength;
  // Both timers start now, so the first pointer hit is accepted only after 200 ms and the caret
  // first toggles after 500 ms.
  caretToggleTime = now();
  lastPointerHitTime = caretToggleTime;
  centreY = ScreenCanvas::s_screenHeight >> 1;
  charset = kNameCharacters;
  name = u"NEMO";
  font = DFont::getFont(0, 1, 8, 1);
  title = GameScreen::s_strEnterName;
  m_painted = false;
}

void VirtualKeyboard::handleInput() {
  // A desktop keyboard types into the grid while it has focus.
  platform::setTextEntry(true);
  ActionFlags& flags = ScreenCanvas::s_actionFlags;
  if (flags.pointerPressed) {
    hitTest();
    // The press is consumed so it is tested only once.
    flags.pointerPressed = false;
  }
  if (!flags.anyKey) return;
  // A key released in this tick types and deletes nothing, though the next key's press has come.
  const int32_t code = ScreenCanvas::pressedKeyCode();
  // A code that types a character is done; otherwise the flags move the cursor or run a command.
  // hitTest zeroes s_keyCode, so its fire reaches moveOrCommand.
  if (!typeCharacter(static_cast<char16_t>(code))) moveOrCommand(code);
  const int32_t cell = cursorColumn + cursorRow * columns;
  // The index follows the cursor only onto a real cell: with 26 letters, cells 0 to 27 are valid,
  // 26 being OK and 27 delete.
  if (cell < charset->length() + 2) cursorIndex = cell;
  // Every flag this screen reads is cleared, so one key acts only once.
  flags.anyKey = flags.fire = flags.down = flags.up = false;
  flags.right = flags.left = flags.leftSoft = flags.rightSoft = false;
}

bool VirtualKeyboard::typeCharacter(char16_t unit) {
  // A zero code is no character, and a full name takes no more.
  if (unit == 0 || name->length() >= maxNameLength) return false;
  if (charset->indexOf(unit) < 0) {
    // A lower-case letter is taken as its upper-case form when only that form is in charset.
    unit = unitText(unit)->toUpperCase()->charAt(0);
    if (charset->indexOf(unit) < 0) return false;
  }
  name = name + unitText(unit);
  return true;
}

void VirtualKeyboard::moveOrCommand(int32_t code) {
  const ActionFlags& flags = ScreenCanvas::s_actionFlags;
  if (flags.left) {
    // Left and right wrap within the current row's own number of cells.
    if (--cursorColumn < 0) cursorColumn = cellsInRow(cursorRow) - 1;
  } else if (flags.right) {
    if (++cursorColumn >= cellsInRow(cursorRow)) cursorColumn = 0;
  } else if (flags.up) {
    if (--cursorRow < 0) cursorRow = rows - 1;
    // Moving onto the shorter last row pulls the column back to that row's last cell.
    pullColumnIntoLastRow();
  } else if (flags.down) {
    if (++cursorRow >= rows) cursorRow = 0;
    pullColumnIntoLastRow();
  } else if ((flags.leftSoft || code == kKeyEnter || code == kKeyLineFeed) &&
             name->length() > 0) {
    done = true;
  } else if (flags.fire) {
    const int32_t letters = charset->length();
    // An index below the letter count types that letter, one equal to it is OK, and the next one
    // deletes.
    if (cursorIndex < letters && name->length() < maxNameLength)
      name = name + unitText(charset->charAt(cursorIndex));
    else if (cursorIndex == letters && name->length() > 0)
      done = true;
    else if (cursorIndex == letters + 1)
      deleteLast();
  } else if (flags.rightSoft || code == kKeyBackspace) {
    deleteLast();
  }
}

void VirtualKeyboard::deleteLast() {
  if (name->length() > 0) name = name->substring(0, name->length() - 1);
}

int32_t VirtualKeyboard::cellsInRow(int32_t row) const {
  return row == rows - 1 ? lastRowCells : columns;
}

void VirtualKeyboard::pullColumnIntoLastRow() {
  // With a last row of 8 cells and column 9, the column becomes 7.
  if (cursorRow == rows - 1 && cursorColumn > lastRowCells - 1) cursorColumn = lastRowCells - 1;
}

void VirtualKeyboard::hitTest() {
  const int64_t time = now();
  // The guard is inclusive, so a hit exactly 200 ms after the last one is still ignored.
  if (time - lastPointerHitTime <= kPointerGuardMs) return;
  ActionFlags& flags = ScreenCanvas::s_actionFlags;
  const int32_t x = ScreenCanvas::s_pointerX;
  const int32_t y = ScreenCanvas::s_pointerY;
  // gridWidth and gridHeight come from the last paint.
  if (x >= gridX && x < gridX + gridWidth && y >= gridY && y < gridY + gridHeight) {
    const int32_t column = (x - gridX) / cellWidth;
    const int32_t row = (y - gridY) / cellHeight;
    // The empty cells right of delete on the last row are not hits.
    if (row == rows - 1 && column >= lastRowCells) return;
    const int32_t cell = column + row * columns;
    if (cell < charset->length() + 2) {
      cursorIndex = cell;
      cursorColumn = column;
      cursorRow = row;
      flags.fire = flags.anyKey = true;
      // s_keyCode is zeroed so handleInput does not also type the last key struck.
      ScreenCanvas::s_keyCode = 0;
      lastPointerHitTime = time;
    }
  }
  // The corners are checked after the grid, so a point inside both sets fire and a soft-key flag
  // together.
  const auto& softKeys = GameScreen::s_softKeyImages;
  if (!softKeys) return;
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  if (DPtr<GameImage> left = softKeys[0];
      left && y >= height - left->height && x < left->width) {
    flags.leftSoft = flags.anyKey = true;
    ScreenCanvas::s_keyCode = 0;
  }
  if (DPtr<GameImage> right = softKeys[1];
      right && y >= height - right->height && x > width - right->width) {
    flags.rightSoft = flags.anyKey = true;
    ScreenCanvas::s_keyCode = 0;
  }
}

DPtr<DString> VirtualKeyboard::labelOf(int32_t cell) const {
  const int32_t letters = charset->length();
  if (cell < letters) return unitText(charset->charAt(cell));
  // Any cell past delete also shows the delete label.
  return cell == letters ? u"OK" : u"<-";
}

void VirtualKeyboard::drawCentred(const DPtr<DGraphics>& g, const DPtr<DString>& label,
                                  int32_t cellX, int32_t cellY) {
  // The 2-pixel shift right and the kCellDrop shift down match the offsets of the cursor frame in
  // paint.
  ImageFont::drawString(g, label, cellX + ((cellWidth - ImageFont::stringWidth(label)) >> 1) + 2,
                        cellY + ((cellHeight - ImageFont::getHeight()) >> 1) + kCellDrop, 0);
}

int32_t VirtualKeyboard::gridDrop() { return ScreenCanvas::s_screenWidth == 480 ? 25 : 0; }

int32_t VirtualKeyboard::nameRise() {
  return ImageFont::getHeight() + 3 + (ScreenCanvas::s_screenWidth == 480 ? 10 : 0);
}

int32_t VirtualKeyboard::gridRows() const {
  // Rounds up: 26 letters in 10 columns make 3 rows.
  return columns > 0 ? (charset->length() + columns - 1) / columns : 0;
}

void VirtualKeyboard::paint(DPtr<DGraphics> g, DPtr<DImage> background) {
  const int32_t screenWidth = ScreenCanvas::s_screenWidth;
  if (background) g->drawImage(background, 0, 0, 0, 0);
  // The font-dependent positions are set on the first paint only.
  if (!m_painted) {
    // The loading's grid top gives way to the one that fits the font.
    m_painted = true;
    gridY = centreY + gridDrop();
    // The name sits one line above the grid; the wide layout adds a gap.
    nameY = centreY - nameRise();
  }
  if (title) ImageFont::drawString(g, title, screenWidth >> 1, 15, kTopHCenter);

  g->setFont(font);
  const int32_t letters = charset->length();
  int32_t cell = 0;
  int32_t cellX = gridX;
  int32_t cellY = gridY;
  // rows and lastRowCells are counted again on every paint.
  rows = 0;
  while (true) {
    g->setColor(letterColor);
    cellX = gridX;
    int32_t inRow = 0;
    // Letters fill the rows from left to right; the outer loop stops on the row that holds the
    // last letter, and with no letters it still makes one empty row.
    for (; inRow < columns && cell < letters; ++inRow, ++cell, cellX += cellWidth)
      drawCentred(g, labelOf(cell), cellX, cellY);
    lastRowCells = inRow;
    ++rows;
    if (cell >= letters) break;
    cellY += cellHeight;
  }
  // OK and delete follow the last letter on the same row, from the cellX where the letters
  // stopped: 26 letters in 10 columns leave 6 letters, then OK and delete, so 8 cells.
  drawCentred(g, labelOf(letters), cellX, cellY);
  drawCentred(g, labelOf(letters + 1), cellX + cellWidth, cellY);
  lastRowCells += 2;
  // The hit rectangle spans full rows, so hitTest itself rejects the empty end of the last row.
  gridWidth = cellWidth * columns;
  gridHeight = cellHeight * rows;

  g->setColor(cursorColor);
  const int32_t cursorX = gridX + cellWidth * cursorColumn;
  const int32_t cursorY = gridY + cellHeight * cursorRow;
  g->drawRect(cursorX + 2, cursorY + kCellDrop, cellWidth, cellHeight);
  // The cursor cell's label is drawn again, on top of the frame.
  drawCentred(g, labelOf(cursorIndex), cursorX, cursorY);

  const int64_t time = now();
  // The caret changes only when paint runs, so each phase lasts at least 500 ms and otherwise
  // follows the frame rate.
  if (time - caretToggleTime > kCaretBlinkMs) {
    caretVisible = !caretVisible;
    caretToggleTime = time;
  }
  if (caretVisible) {
    const int32_t nameWidth = ImageFont::stringWidth(name);
    const int32_t caretY = nameY + ImageFont::getHeight() - 4;
    g->drawLine(nameX + nameWidth + 1, caretY, nameX + nameWidth + 9, caretY);
  }
  ImageFont::drawString(g, name, nameX, nameY - 4, 0);
}

}  // namespace tqm::gamelib
