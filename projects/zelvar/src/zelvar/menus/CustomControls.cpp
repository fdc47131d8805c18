/*
 * Runs the key-configuration screen: a table of two key codes per game action in the mask, the
 * grid that draws it and the record store that keeps it. init sizes the table and the layout;
 * loadKeys fills it from the store or the defaults; each tick handleInput moves the cursor by keys
 * or stylus, captures a key into a cell, and on the soft keys saves the table or reloads it from
 * the store. Rows exist only for actions whose mask bit is set, and each loop over the actions
 * skips the null rows, so key row n is the n-th present action.
 */
#include "zelvar/menus/CustomControls.h"

#include <algorithm>

#include "common/io/DByteArrayInputStream.h"
#include "common/io/DByteArrayOutputStream.h"
#include "common/io/DDataInputStream.h"
#include "common/io/DDataOutputStream.h"
#include "common/lang/DExceptionBase.h"
#include "common/microedition/rms/DRecordStore.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "win/SystemKeys.h"
#include "win/lang/DSystem.h"
#include "win/microedition/lcdui/DCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/StoreClose.h"
#include "zelvar/menus/StoreResets.h"
#include "zelvar/menus/ScreenFrame.h"
#include "zelvar/menus/TextPage.h"

namespace zelvar {

namespace {

using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;
using tqm::io::DByteArrayInputStream;
using tqm::io::DByteArrayOutputStream;
using tqm::io::DDataInputStream;
using tqm::io::DDataOutputStream;
using tqm::lang::DbyteArray;
using tqm::lang::DExceptionBase;
using tqm::lang::DintArray;
using tqm::lang::DSystem;
using tqm::microedition::lcdui::DCanvas;
using tqm::rms::DRecordStore;
namespace Anchor = tqm::microedition::lcdui::Anchor;

constexpr std::u16string_view kStoreContents = u"SAVE_KEYS";

constexpr int32_t kCentreTop = Anchor::HCENTER | Anchor::TOP;
// Pixels between a row's top and its text.
constexpr int32_t kTextInset = 2;
// Command rows start one row below the grid.
constexpr int32_t kCommandRowsBelowGrid = 4;

// The codes a key press can give, and so the only ones the table holds: the host's virtual keys
// (a byte), the device keys it passes on with negative codes (down to the call keys) and the
// system's own keys. The empty slot's -1 is among the negative ones.
bool canHoldKeyCode(int32_t code) {
  namespace SystemKey = tqm::host::SystemKey;
  return (code >= SystemKey::End && code <= 0xFF) ||
         (code >= SystemKey::SoftLeft && code <= SystemKey::Star);
}

// Room between a cell's text and the lines beside it: closer letters seem to touch the line.
int32_t cellMargin() { return ImageFont::getHeight() / 3; }

// The width of the text as drawn, its last glyph's overhang included.
int32_t extentOf(const DPtr<DString>& text) { return ImageFont::stringWidth(text) + glyphOverhang(); }

// Centred by its extent between the cell's lines at `left` and `left + cellWidth`.
void drawInCell(const DPtr<DGraphics>& g, const DPtr<DString>& text, int32_t left, int32_t cellWidth,
                int32_t y) {
  // The 1 skips the cell's left line. With left 10, cellWidth 41 and an extent of 20 the text
  // covers 21 to 40, leaving 10 pixels on each side of the inner span 11 to 50.
  ImageFont::drawString(g, text, left + 1 + (cellWidth - 1 - extentOf(text)) / 2, y,
                        Anchor::LEFT | Anchor::TOP);
}

}  // namespace

CustomControls::CustomControls(int32_t actionMask) : actionMask(actionMask) {}

void CustomControls::init(DPtr<DString> appName) {
  storeName = u"keys_" + appName;
  columns = 2;
  // Compact screens get no OK and cancel rows; the soft keys still save and cancel.
  compact = ScreenCanvas::s_screenHeight < kCompactHeight;
  capturing = false;
  keys = new DintArray2d(kActions);
  rowCount = 0;
  // Only the set bits of the mask get a row of columns zeros, and the loop ends after the highest
  // set bit. Mask 0b101 gives rows for actions 0 and 2 and a rowCount of 2.
  for (int32_t bit = 0, mask = actionMask; mask > 0 && bit < kActions; ++bit, mask >>= 1) {
    if (!(mask & 1)) continue;
    keys[bit] = new DintArray(columns);
    ++rowCount;
  }
  cursorRow = cursorColumn = 0;
  // The grid takes the text area's whole width: on the narrowest screen its cells need all of it
  // to leave room around their texts.
  const TextRect text = textRect();
  x = text.x;
  y = text.y;
  width = text.width;
  height = text.height;
  font = DFont::getFont(0, 1, 8, 1);
  takeTexts();
  rowHeight = ImageFont::getHeight() + 4;
  int32_t widestName = 0;
  for (int32_t i = 0; i < nameCount(); ++i)
    widestName = std::max(widestName, extentOf(listEntry(actionNames, i)));
  // The label column fits the widest name plus a margin on each side, but is never narrower than a
  // quarter of the width.
  labelWidth = std::max(widestName + 2 * cellMargin(), width >> 2);
  // A long name on a narrow screen must still leave every column a pixel.
  columnWidth = std::max(1, (width - labelWidth) / columns);
  gridHeight = nameCount() * rowHeight;
}

void CustomControls::takeTexts() {
  actionNames = Game::s_strCntrl;
  defaultText = Game::s_strDefault;
  okText = Game::s_strOk;
  cancelText = Game::s_strCancel;
}

int32_t CustomControls::actionOfRow(int32_t row) const {
  // row-- counts down once per present action, so the row-th present action returns: with actions
  // 0 and 2 present, row 1 skips action 0 and returns 2. A row past the last present action gives
  // -1.
  for (int32_t action = 0; action < kActions; ++action)
    if (keys[action] && row-- == 0) return action;
  return -1;
}

void CustomControls::resetToDefaults() {
  for (int32_t action = 0; action < kActions; ++action)
    if (keys[action]) keys[action] = DCanvas::getDefaultKeys(action, columns);
}

DPtr<DObjectArrayOf<DbyteArray>> CustomControls::keyRecords() const {
  DPtr<DObjectArrayOf<DbyteArray>> records = new DObjectArrayOf<DbyteArray>(rowCount);
  int32_t record = 0;
  for (int32_t action = 0; action < kActions; ++action) {
    if (!keys[action]) continue;
    DPtr<DByteArrayOutputStream> bytes = new DByteArrayOutputStream();
    DPtr<DDataOutputStream> out = new DDataOutputStream(bytes);
    for (int32_t c = 0; c < columns; ++c) out->writeInt(keys[action][c]);
    records[record++] = bytes->toByteArray();
  }
  return records;
}

bool CustomControls::readKeyRecords(const DPtr<DObjectArrayOf<DbyteArray>>& records) {
  // A store with fewer records than rows cannot fill every row; records beyond the rows are
  // ignored.
  if (records->length < rowCount) {
    resetToDefaults();
    return false;
  }
  try {
    int32_t record = 0;
    for (int32_t action = 0; action < kActions; ++action) {
      if (!keys[action]) continue;
      DPtr<DDataInputStream> in = new DDataInputStream(new DByteArrayInputStream(records[record++]));
      for (int32_t c = 0; c < columns; ++c) {
        // A record too short for its row throws from readInt and ends in the catch below.
        const int32_t code = in->readInt();
        keys[action][c] = storedValue(code, canHoldKeyCode(code));
      }
    }
    return true;
  } catch (const DExceptionBase&) {
    // Rows read before the failure are replaced too, so the table never mixes stored and default
    // keys.
    resetToDefaults();
    return false;
  }
}

void CustomControls::saveKeys() {
  DPtr<DRecordStore> store;
  try {
    store = DRecordStore::openRecordStore(storeName, true);
    DPtr<DObjectArrayOf<DbyteArray>> records = keyRecords();
    for (int32_t i = 0; i < records->length; ++i) {
      DPtr<DbyteArray> data = records[i];
      // Record ids start at 1: record i is set in place when the store already has it and appended
      // otherwise, so a first save builds the store in row order. Stored records beyond the
      // current rows are left as they are.
      if (store->getNumRecords() <= i)
        store->addRecord(data, 0, data->length);
      else
        store->setRecord(i + 1, data, 0, data->length);
    }
  } catch (const DExceptionBase&) {
    tellStoreUnsaved(gameStore());
  }
  closeStore(store, gameStore());
}

void CustomControls::readStoredKeys() {
  // Starts empty so that a store that cannot be opened reads as zero records and readKeyRecords
  // falls back to the defaults.
  DPtr<DObjectArrayOf<DbyteArray>> records = new DObjectArrayOf<DbyteArray>(0);
  DPtr<DRecordStore> store;
  try {
    store = DRecordStore::openRecordStore(storeName, false);
    records = new DObjectArrayOf<DbyteArray>(store->getNumRecords());
    for (int32_t i = 0; i < records->length; ++i) records[i] = store->getRecord(i + 1);
  } catch (const DExceptionBase& e) {
    noteStoreRefused(e, gameStore());
  }
  // The store counts as damaged when readKeyRecords had to fall back to the defaults.
  noteStoreRead(store, gameStore(), !readKeyRecords(records));
  closeStore(store, gameStore());
}

GameStore CustomControls::gameStore() const { return {storeName->view(), kStoreContents}; }

DPtr<DintArray2d> CustomControls::loadKeys() {
  readStoredKeys();
  return keys;
}

int32_t CustomControls::handleInput() {
  auto& flags = ScreenCanvas::s_actionFlags;
  if (!flags.anyKey && !flags.pointerPressed) return kStay;
  if (capturing) {
    // While capturing, a stylus press alone does nothing and its flags are not cleared.
    if (!flags.anyKey) return kStay;
    capture();
    Game::clearInput();
    return kStay;
  }
  // browse runs first because fire on the OK or cancel row sets the soft-key flags tested below.
  browse();
  if (flags.leftSoft) {
    saveKeys();
    Game::clearInput();
    return kConfirmed;
  }
  if (flags.rightSoft) {
    // Cancel reads the store back over the table, dropping the edits made on this screen, and then
    // calls tellStoresReset.
    loadKeys();
    tellStoresReset();
    Game::clearInput();
    return kCancelled;
  }
  Game::clearInput();
  return kStay;
}

void CustomControls::browse() {
  auto& flags = ScreenCanvas::s_actionFlags;
  if (flags.up) cursorRow = std::max(0, cursorRow - 1);
  if (flags.down) cursorRow = std::min(lastCursorRow(), cursorRow + 1);
  if (flags.right) cursorColumn = std::min(columns - 1, cursorColumn + 1);
  if (flags.left) cursorColumn = std::max(0, cursorColumn - 1);
  // The stylus is handled before fire, since a second tap on the same cell sets fire.
  if (flags.pointerPressed) {
    handlePointer();
    flags.pointerPressed = false;
  }
  if (!flags.fire) return;
  // Cursor rows below the key rows are the commands: rowCount is default, rowCount + 1 OK,
  // rowCount + 2 cancel. Default resets the table in memory only; OK and cancel act through the
  // soft-key flags in handleInput.
  if (cursorRow == rowCount)
    resetToDefaults();
  else if (cursorRow == rowCount + 1)
    flags.leftSoft = true;
  else if (cursorRow == rowCount + 2)
    flags.rightSoft = true;
  else if (cursorRow < rowCount)
    capturing = true;
}

// The left soft key cannot be assigned and keeps the capture waiting; the right soft key ends
// it unchanged; any other key moves to the selected cell from wherever it stood.
void CustomControls::capture() {
  auto& flags = ScreenCanvas::s_actionFlags;
  if (flags.leftSoft) return;
  capturing = false;
  if (flags.rightSoft) return;
  const int32_t code = ScreenCanvas::s_keyCode;
  // Removing the code from every cell first keeps each key in at most one cell, so one press never
  // means two actions.
  for (int32_t action = 0; action < kActions; ++action) {
    if (!keys[action]) continue;
    for (int32_t c = 0; c < keys[action]->length; ++c)
      if (keys[action][c] == code) keys[action][c] = kEmptySlot;
  }
  // capturing is set only on a key row, so actionOfRow finds a present action here.
  keys[actionOfRow(cursorRow)][cursorColumn] = code;
}

void CustomControls::handlePointer() {
  const int64_t now = DSystem::currentTimeMillis(0);
  if (now - lastPickTime <= kPickGuardMs) return;
  const int32_t px = ScreenCanvas::s_pointerX;
  const int32_t py = ScreenCanvas::s_pointerY;
  if (px < x || px > x + width || py < y ||
      py >= y + kCommandRowsBelowGrid * rowHeight + gridHeight)
    return;
  lastPickTime = now;
  int32_t row = (py - y) / rowHeight;
  // A tap on the label column gives a zero or negative quotient, clamped to column 0.
  const int32_t column = std::clamp((px - x - labelWidth) / columnWidth, 0, columns - 1);
  const int32_t names = nameCount();
  // Row names is the empty row between grid and commands; on a compact screen the OK and cancel
  // rows are not drawn. Taps on either are ignored.
  if (row == names || (compact && row > names + 1)) return;
  // Drawn rows below the gap are one more than their cursor rows: with five names, tapped row 6,
  // the default text, becomes cursor row 5.
  if (row > names) --row;
  cursorRow = row;
  cursorColumn = column;
  // A second tap on the same cell acts as fire.
  if (row == lastPickRow && column == lastPickColumn) ScreenCanvas::s_actionFlags.fire = true;
  lastPickRow = row;
  lastPickColumn = column;
}

void CustomControls::paint(DPtr<DGraphics> g) {
  const int32_t names = nameCount();
  const int32_t boxHeight = std::min(gridHeight, height);
  const int32_t commandWidth = ImageFont::stringWidth(defaultText);
  const int32_t commandX = x + width / 2 - commandWidth / 2 - 4;
  g->setColor(cursorColour);
  // The fill stays inside the cell's lines; command rows are drawn one row lower than their cursor
  // row, below the empty row.
  if (cursorRow < names)
    g->fillRect(x + labelWidth + columnWidth * cursorColumn + 1, y + rowHeight * cursorRow + 1,
                columnWidth - 1, rowHeight - 2);
  else
    g->fillRect(commandX, y + (cursorRow + 1) * rowHeight + 1, commandWidth + 6, rowHeight - 2);
  g->setColor(labelFillColour);
  g->fillRect(x + 1, y + 1, labelWidth - 1, boxHeight - 2);
  g->setColor(lineColour);
  g->drawRect(x, y, width, boxHeight);
  g->drawLine(x + labelWidth, y, x + labelWidth, y + boxHeight);
  for (int32_t c = 1; c < columns; ++c) {
    const int32_t lineX = x + labelWidth + columnWidth * c;
    g->drawLine(lineX, y, lineX, y + boxHeight);
  }
  for (int32_t i = 1; i < names; ++i) g->drawLine(x, y + rowHeight * i, x + width, y + rowHeight * i);
  paintKeyRows(g);
  paintCommands(g);
}

void CustomControls::paintKeyRows(const DPtr<DGraphics>& g) {
  g->setColor(textColour);
  g->setFont(font);
  for (int32_t row = 0; row < rowCount; ++row) {
    const int32_t textY = y + rowHeight * row + kTextInset;
    drawInCell(g, listEntry(actionNames, row), x, labelWidth, textY);
    DPtr<DintArray> codes = keys[actionOfRow(row)];
    for (int32_t c = 0; c < columns; ++c) {
      const int32_t left = x + labelWidth + columnWidth * c;
      if (capturing && row == cursorRow && c == cursorColumn)
        drawInCell(g, u"?", left, columnWidth, textY);
      else if (codes[c] != kEmptySlot)
        drawInCell(g, DCanvas::getKeyName(codes[c]), left, columnWidth, textY);
    }
  }
}

void CustomControls::paintCommands(const DPtr<DGraphics>& g) {
  g->setColor(lineColour);
  const int32_t centreX = x + width / 2;
  ImageFont::drawString(g, defaultText, centreX, y + (rowCount + 1) * rowHeight + kTextInset,
                        kCentreTop);
  if (!compact) {
    ImageFont::drawString(g, okText, centreX, y + (rowCount + 2) * rowHeight + kTextInset,
                          kCentreTop);
    ImageFont::drawString(g, cancelText, centreX, y + (rowCount + 3) * rowHeight + kTextInset,
                          kCentreTop);
  }
  if (cursorRow < rowCount) return;
  const int32_t commandWidth = ImageFont::stringWidth(defaultText);
  // The outline takes its width from the default text for all three commands.
  g->drawRect(centreX - commandWidth / 2 - 4, y + (cursorRow + 1) * rowHeight + 1,
              commandWidth + 6, rowHeight - 2);
}

int32_t updateKeyConfigScreen() { return Game::s_customControls->handleInput(); }

void paintKeyConfigScreen(DPtr<DGraphics> g) {
  Game::s_pageTitle = Game::s_strCntrls;
  paintScreenFrame(g);
  paintBottomStrip(g);
  // No OK label while capturing: the left soft key is ignored then.
  if (!Game::s_customControls->capturing) paintLeftSoftKey(g, Game::s_strOk);
  paintRightSoftKey(g, Game::s_strCancel);
  Game::s_customControls->paint(g);
}

}  // namespace zelvar
