#pragma once
// The player's settings and progress, kept in record 1 of the record store "CFG": both sound
// volumes, the control, particles and background-objects options, the unlock byte of every level
// of every level list, the chosen level set and pack, and the player name. The key assignments
// live in a store of their own and are read and written with them.
#include <cstdint>

#include "common/lang/DPrimitiveArray.h"

namespace zelvar {

inline constexpr char16_t kSettingsStore[] = u"CFG";

// The record's length for the current level lists and pack count and a name of `nameLength`.
int32_t settingsRecordLength(int32_t nameLength);
// Takes a stored record's settings and progress into the game. A record written with other
// packs keeps what still fits: the built-in sets, the packs found in both runs, the name. False
// for a short or damaged record, whose progress then takes its defaults; the first level of
// every list is unlocked either way. A value the game never writes is damage: a flag other than
// 0 or 1, a volume beyond the mixer's range, a name character the name keyboard does not type.
bool readSettingsRecord(const tqm::lang::DPtr<tqm::lang::DbyteArray>& record);
// The record of the settings and progress held now.
tqm::lang::DPtr<tqm::lang::DbyteArray> settingsRecord();

}  // namespace zelvar
