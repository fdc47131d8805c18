#pragma once
// A store whose contents its reader cannot use is replaced by defaults at the next save. When
// that is damage rather than a first run, the file is kept aside and the user is told what was
// reset, once, even when several stores are read in one step. A file the open found damaged is
// told of too when its records could all be read: it was kept aside all the same.
#include "common/lang/DExceptionBase.h"
#include "common/microedition/rms/DRecordStore.h"
#include "zelvar/menus/StoreClose.h"

namespace zelvar {

// Called by the reader of `opened` once it has read it; `defaultsUsed` when it fell back on
// defaults. A store that held records, or whose file the open found damaged, was damaged: with
// defaults used its file is kept aside, its records dropped (so that later reads find it empty
// rather than damaged again) and the reset noted; with its records read, the copy the open kept
// is noted. A store that did not open, or opened empty from a missing file or one the game
// wrote without records, is no damage.
void noteStoreRead(const tqm::lang::DPtr<tqm::rms::DRecordStore>& opened, const GameStore& store,
                   bool defaultsUsed);

// Called by the reader of a store whose open or reading failed with `e`. The open refuses a file
// it found damaged when no copy of it can be kept, since its next close would overwrite it: the
// reader goes on with defaults, so the reset is noted, without a copy to name. Other failures
// (a missing store, a folder that cannot be made) are no damage.
void noteStoreRefused(const tqm::lang::DExceptionBase& e, const GameStore& store);

// Tells the user, in one warning, of the damage noted since the last telling.
void tellStoresReset();

// For a record's reader: `value` when the game can hold it. A value it cannot hold was never
// written by the game, so the record is damaged: DIOException ends its reading.
int32_t storedValue(int32_t value, bool canHold);

}  // namespace zelvar
