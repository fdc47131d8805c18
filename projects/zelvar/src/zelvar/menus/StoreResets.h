#pragma once
// A store whose contents its reader cannot use is replaced by defaults at the next save. When
// that is damage rather than a first run, the file is kept aside and the user is told what was
// reset, once, even when several stores are read in one step.
#include <string_view>

#include "common/microedition/rms/DRecordStore.h"
#include "zelvar/menus/StoreClose.h"

namespace zelvar {

// Called by the reader of `opened` when it fell back on defaults. A store that held records, or
// whose file the open found damaged, was damaged: its file is kept aside, its records dropped
// (so that later reads find it empty rather than damaged again) and the reset noted. A store
// that did not open, or opened empty from an empty or missing file, is no damage.
void noteDefaultsUsed(const tqm::lang::DPtr<tqm::rms::DRecordStore>& opened,
                      const GameStore& store);

// Tells the user, in one warning, of the resets noted since the last telling.
void tellStoresReset();

}  // namespace zelvar
