#include "zelvar/menus/StoreClose.h"

#include "common/lang/DExceptionBase.h"
#include "platform/notices.h"

namespace zelvar {

void tellStoresUnsaved() {
  if (UnsavedStores::s_told) return;
  UnsavedStores::s_told = true;
  MessageBoxW(nullptr,
              u"Settings and high scores cannot be saved: the folder \"rms\" beside the game "
              u"cannot be written. The game goes on without saving them.",
              u"Warning", MB_OK);
}

void closeStore(const tqm::lang::DPtr<tqm::rms::DRecordStore>& store) {
  if (!store) return;
  try {
    store->closeRecordStore();
  } catch (const tqm::lang::DExceptionBase&) {
    tellStoresUnsaved();
  }
}

}  // namespace zelvar
