#pragma once
// The menu screens' stores are opened and closed around each read or write; a failure to close
// is dropped like every other store failure, and the data in memory stays as it is.
#include "common/lang/DExceptionBase.h"
#include "common/microedition/rms/DRecordStore.h"

namespace zelvar {

// Ends one use of `store`, if it was opened.
inline void closeQuietly(const tqm::lang::DPtr<tqm::rms::DRecordStore>& store) {
  if (!store) return;
  try {
    store->closeRecordStore();
  } catch (const tqm::lang::DExceptionBase&) {
  }
}

}  // namespace zelvar
