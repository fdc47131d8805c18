/*
 * Keeps the high-score table in Game::s_hsNames and Game::s_hsScores as parallel arrays, highest
 * score first, and stores it as one record: a count byte, then a UTF name and an int score per
 * entry. Loading replaces both arrays with the stored table, or with a default table when no
 * readable, non-empty record exists. isHighScore and addHighScore reload before comparing, and
 * addHighScore writes the table straight back. The page and name-entry functions turn the table
 * into a text page and drive the shared virtual keyboard.
 */
#include "zelvar/menus/HighScores.h"

#include <algorithm>

#include "common/io/DByteArrayInputStream.h"
#include "common/io/DByteArrayOutputStream.h"
#include "common/io/DDataInputStream.h"
#include "common/io/DDataOutputStream.h"
#include "common/microedition/rms/DRecordStore.h"
#include "gamelib/VirtualKeyboard.h"
#include "gamelib/StringManager.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/PageStatics.h"
#include "zelvar/menus/StoreClose.h"
#include "zelvar/menus/StoreResets.h"
#include "zelvar/menus/ScreenFrame.h"
#include "zelvar/menus/TextPage.h"

namespace zelvar {

namespace {

using tqm::gamelib::StringManager;
using tqm::io::DByteArrayInputStream;
using tqm::io::DByteArrayOutputStream;
using tqm::io::DDataInputStream;
using tqm::io::DDataOutputStream;
using tqm::lang::DbyteArray;
using tqm::lang::DExceptionBase;
using tqm::lang::DSystem;
using tqm::rms::DRecordStore;

constexpr int32_t kRecordId = 1;
constexpr GameStore kStore = {kHighScoreStore, u"SAVE_HIGH_SCORES"};

// The default scores fall by kDefaultScoreStep per row, so row 2 gets kDefaultTopScore - 2 *
// kDefaultScoreStep.
void useDefaultTable() {
  Game::s_hsNames = StringManager::split(kDefaultHighScoreNames, u',');
  const int32_t count = Game::s_hsNames->length;
  Game::s_hsScores = new DintArray(count);
  for (int32_t i = 0; i < count; ++i)
    Game::s_hsScores[i] = kDefaultTopScore - kDefaultScoreStep * i;
}

int32_t tableSize() { return Game::s_hsScores->length; }

void putEntry(int32_t index, const DPtr<DString>& name, int32_t score) {
  Game::s_hsNames[index] = name;
  Game::s_hsScores[index] = score;
}

}  // namespace

// The count is read as an unsigned byte, 0..255. A read error returns false and may leave the
// arrays half filled. A count of 0 also returns false, so the caller falls back to the default
// table either way.
bool readHighScoreRecord(const DPtr<DbyteArray>& record) {
  try {
    DPtr<DDataInputStream> in = new DDataInputStream(new DByteArrayInputStream(record));
    const int32_t count = in->readByte() & 0xFF;
    Game::s_hsNames = new DObjectArrayOf<DString>(count);
    Game::s_hsScores = new DintArray(count);
    for (int32_t i = 0; i < count; ++i) {
      Game::s_hsNames[i] = in->readUTF();
      Game::s_hsScores[i] = in->readInt();
    }
    in->close();
    return count > 0;
  } catch (const DExceptionBase&) {
    return false;
  }
}

// Writes the same layout readHighScoreRecord reads back.
DPtr<DbyteArray> highScoreRecord() {
  DPtr<DByteArrayOutputStream> bytes = new DByteArrayOutputStream();
  DPtr<DDataOutputStream> out = new DDataOutputStream(bytes);
  out->write(tableSize() & 0xFF);
  for (int32_t i = 0; i < tableSize(); ++i) {
    out->writeUTF(Game::s_hsNames[i]);
    out->writeInt(Game::s_hsScores[i]);
  }
  DPtr<DbyteArray> record = bytes->toByteArray();
  out->close();
  return record;
}

// complete stays false when the open is refused, when the store holds no record or when the record
// does not decode. noteStoreRead, closeStore and tellStoresReset run after the try, however the
// read ended.
bool readHighScoreStore() {
  DPtr<DRecordStore> store;
  bool complete = false;
  try {
    store = DRecordStore::openRecordStore(kHighScoreStore, true);
    if (store->getNumRecords() >= 1) complete = readHighScoreRecord(store->getRecord(kRecordId));
  } catch (const DExceptionBase& e) {
    noteStoreRefused(e, kStore);
  }
  noteStoreRead(store, kStore, !complete);
  closeStore(store, kStore);
  tellStoresReset();
  return complete;
}

void loadHighScores() {
  Game::s_hsNames = nullptr;
  Game::s_hsScores = nullptr;
  // The arrays are cleared first, so a failed read never leaves an earlier table behind.
  if (!readHighScoreStore()) useDefaultTable();
  PageStatics::s_pageRows = textPageRows();
}

void saveHighScores() { saveOnlyRecord(kStore, highScoreRecord()); }

// A score equal to the lowest entry also counts.
bool isHighScore(int32_t score) {
  loadHighScores();
  return score >= Game::s_hsScores[tableSize() - 1];
}

void addHighScore(DPtr<DString> name, int32_t score) {
  loadHighScores();
  const int32_t last = tableSize() - 1;
  // The first entry strictly below the new score gives up its slot, and the entries from there
  // down shift by one, dropping the last. With scores 50, 40, 30 and a new 45, index 1 takes 45
  // and the table becomes 50, 45, 40. On a tie the older entry stays above.
  for (int32_t i = 0; i < last; ++i) {
    if (Game::s_hsScores[i] < score) {
      DSystem::arraycopy(Game::s_hsNames, i, Game::s_hsNames, i + 1, last - i);
      DSystem::arraycopy(Game::s_hsScores, i, Game::s_hsScores, i + 1, last - i);
      putEntry(i, name, score);
      saveHighScores();
      return;
    }
  }
  // When no earlier entry is lower, the last row is overwritten without comparing.
  putEntry(last, name, score);
  saveHighScores();
}

void buildHighScoresPage() {
  const int32_t count = tableSize();
  startPage(count, u"", true);
  for (int32_t i = 0; i < count; ++i) {
    // Each line reads as "1.name", with the score in the value column.
    PageStatics::s_pageLines[i] = DPtr<DString>(u"") + (i + 1) + u"." + Game::s_hsNames[i];
    PageStatics::s_pageValues[i] = DPtr<DString>(u"") + Game::s_hsScores[i];
  }
  Game::s_pageTitle = Game::s_strScore;
  PageStatics::s_pageRows = textPageRows();
}

bool showHighScoresPage() {
  if (!PageStatics::s_pageLines) {
    loadHighScores();
    buildHighScoresPage();
  }
  return updateTextPage();
}

bool updateNameEntry() {
  DPtr<VirtualKeyboard> keyboard = Game::s_virtualKeyboard;
  keyboard->handleInput();
  if (!keyboard->done) return false;
  // done is cleared after the name is copied, so each finished entry returns true in one tick
  // only.
  Game::s_playerName = keyboard->name;
  keyboard->done = false;
  return true;
}

void paintNameEntry(DPtr<DGraphics> g) {
  paintScreenFrame(g);
  Game::s_virtualKeyboard->paint(g, nullptr);
  paintLeftSoftKey(g, Game::s_strOk);
  paintRightSoftKey(g, Game::s_strDelete);
}

void layOutNameEntryKeyboard() {
  using tqm::gamelib::VirtualKeyboard;
  const DPtr<VirtualKeyboard>& keyboard = Game::s_virtualKeyboard;
  keyboard->init();
  // The frame draws the page's title.
  keyboard->title = nullptr;
  const int32_t textLeft = Game::s_frameMetrics[0];
  const int32_t textTop = Game::s_frameMetrics[1];
  const int32_t textBottom = textTop + Game::s_frameMetrics[3];
  keyboard->gridX = textLeft;
  keyboard->gridY = textTop;
  keyboard->name = u"";
  keyboard->cellWidth = Game::s_frameMetrics[2] / VirtualKeyboard::kColumns;
  // Cells are two thirds as high as wide where the text area has the room; lower ones where the
  // name above the grid and the cursor box under its last row would not fit otherwise.
  const int32_t rows = keyboard->gridRows();
  // This is the height per row left once the name above the grid and the cursor box below it are
  // taken out.
  const int32_t roomPerRow = (Game::s_frameMetrics[3] - VirtualKeyboard::nameRise() -
                              VirtualKeyboard::gridDrop() - VirtualKeyboard::kCellDrop) / rows;
  // For example, with cellWidth 30 the cell would be 20 high, but with roomPerRow 16 it becomes
  // 16.
  keyboard->cellHeight = std::min(keyboard->cellWidth * 2 / 3, roomPerRow);
  keyboard->nameX = keyboard->gridX + 5;
  // The centre line rises as far as the grid, with the cursor box under its last row, needs
  // to end inside the frame's text area, but not so far that the name above it leaves it.
  const int32_t lowestGridTop = textBottom - rows * keyboard->cellHeight - VirtualKeyboard::kCellDrop;
  const int32_t highestCentre = textTop + VirtualKeyboard::kCellDrop + VirtualKeyboard::nameRise();
  // centreY can only move up here. It is pulled up to where the grid still ends inside the text
  // area, but no higher than highestCentre, so the name stays inside.
  keyboard->centreY = std::min(
      keyboard->centreY, std::max(highestCentre, lowestGridTop - VirtualKeyboard::gridDrop()));
}

}  // namespace zelvar
