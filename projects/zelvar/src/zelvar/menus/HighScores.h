#pragma once
// The table of best scores with player names (Game::s_hsNames, Game::s_hsScores, best first),
// kept in the record store "hs" as one record: the entry count as one unsigned byte, then per
// entry the name as a string record and the score as a big-endian 32-bit int. The table is
// read again from the store by every operation below, so an entry whose save failed is gone at
// the next look.
#include <cstdint>

#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"

namespace zelvar {

using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DGraphics;

inline constexpr char16_t kHighScoreStore[] = u"hs";
inline constexpr char16_t kDefaultHighScoreNames[] =
    u"ZEUS,POSEIDON,HADES,ATHENA,APOLLO,ARES,HERMES,APHRODITE,DEMETRA,HERACLES";
inline constexpr int32_t kDefaultTopScore = 5000;
inline constexpr int32_t kDefaultScoreStep = 500;

// Reads a stored table into new tables; true only when every entry was read and there was at
// least one: an empty table would leave no lowest score to compare with.
bool readHighScoreRecord(const tqm::lang::DPtr<tqm::lang::DbyteArray>& record);
// The record of the tables held now.
tqm::lang::DPtr<tqm::lang::DbyteArray> highScoreRecord();
// Reads record 1 of the store as above; false also when the store cannot be read or is empty.
// A store that holds a record it cannot read is damaged: the user is told the scores were reset.
bool readHighScoreStore();
// The stored table, or the default one; then the rows of the high-score page.
void loadHighScores();
// Failures are dropped: the table in memory stays as it is.
void saveHighScores();
// A score equal to the lowest entry enters the table.
bool isHighScore(int32_t score);
// Placed after every entry with the same score; the last entry drops out. Saved at once.
void addHighScore(DPtr<DString> name, int32_t score);

// The page lines "rank.NAME" with the scores as the second column.
void buildHighScoresPage();
// One tick of the high-score page, built on its first tick; true when closed.
bool showHighScoresPage();
// One tick of the letter keyboard; true once a non-empty name is confirmed, which becomes
// Game::s_playerName.
bool updateNameEntry();
void paintNameEntry(DPtr<DGraphics> g);
// Sets the letter keyboard up for the name-entry page: the name and the grid across the width
// of the frame's text area and inside it, under the title the frame draws.
void layOutNameEntryKeyboard();

}  // namespace zelvar
