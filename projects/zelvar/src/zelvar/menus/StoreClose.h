#pragma once
// The game's stores are opened and closed around each read or write, and every close writes its
// store. A store that cannot be read leaves the data in memory as it is; one that cannot be
// written is told to the user, once per cause, and play goes on with what is in memory.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/microedition/rms/DRecordStore.h"

namespace zelvar {

// One of the game's stores, as the user is told of it.
struct GameStore {
  std::u16string_view name;      // the store's name, "CFG"
  std::u16string_view contents;  // the text key of what it keeps, "SAVE_HIGH_SCORES"
};

// What the user is told of the stores in one run: each text once; resets gathered until told.
struct StoreNotices {
  static inline std::set<std::u16string> s_told;
  // One sentence per damaged store found since the last telling.
  static inline std::vector<std::u16string> s_resets;
  static void clear() {
    s_told.clear();
    s_resets.clear();
  }
};

// Shows a warning of `text` unless it was shown already this run.
void tellOnce(const std::u16string& text);

// Tells the user, unless told already, that `store` cannot be saved and what stands in the way:
// "rms" a file, the game's folder when "rms" could not be made in it, the folder "rms", or the
// store's own file when only that one cannot be read.
void tellStoreUnsaved(const GameStore& store);

// Ends one use of `opened`, if it was opened; a failed write is told as above.
void closeStore(const tqm::lang::DPtr<tqm::rms::DRecordStore>& opened, const GameStore& store);

// Writes `record` as record 1 of `store`, the one record the game keeps there (added to a store
// without records); a failure is told as above and leaves the file as it was.
void saveOnlyRecord(const GameStore& store, const tqm::lang::DPtr<tqm::lang::DbyteArray>& record);

}  // namespace zelvar
