#pragma once
// The game's stores are opened and closed around each read or write, and every close writes its
// store. A store that cannot be read leaves the data in memory as it is; one that cannot be
// written is told to the user, once per run, and play goes on with what is in memory.
#include "common/microedition/rms/DRecordStore.h"

namespace zelvar {

struct UnsavedStores {
  // Whether the user was told that settings and scores cannot be saved.
  static inline bool s_told = false;
};

// Tells the user, unless told already, that settings and scores cannot be saved.
void tellStoresUnsaved();

// Ends one use of `store`, if it was opened; a failed write is told as above.
void closeStore(const tqm::lang::DPtr<tqm::rms::DRecordStore>& store);

}  // namespace zelvar
