#include "zelvar/menus/StoreResets.h"

#include <string>

#include "common/lang/DExceptionBase.h"
#include "zelvar/menus/StoreTexts.h"

namespace zelvar {

namespace {

constexpr const char16_t* kStoreResetsSource = u"..\\..\\zelvar\\menus\\StoreResets";

std::u16string copyOf(const tqm::lang::DPtr<tqm::rms::DRecordStore>& opened) {
  return std::u16string(opened->damagedCopy()->view());
}

// The sentence of a store whose records were dropped.
std::u16string resetSentence(const tqm::lang::DPtr<tqm::rms::DRecordStore>& opened,
                             const GameStore& store) {
  try {
    opened->keepDamaged();
  } catch (const tqm::lang::DExceptionBase&) {
    // No copy could be made: the folder cannot be written, so the save will not reach the file
    // either, and that failure is told by itself.
    return storeText(u"SAVE_RESET", storeText(store.contents));
  }
  return storeText(u"SAVE_RESET_KEPT", storeText(store.contents), copyOf(opened));
}

}  // namespace

void noteStoreRead(const tqm::lang::DPtr<tqm::rms::DRecordStore>& opened, const GameStore& store,
                   bool defaultsUsed) {
  if (!opened) return;
  if (!defaultsUsed) {
    if (opened->damagedCopy())
      StoreNotices::s_resets.push_back(
          storeText(u"SAVE_READ_KEPT", storeText(store.contents), copyOf(opened)));
    return;
  }
  if (opened->getNumRecords() == 0 && !opened->damagedCopy()) return;
  StoreNotices::s_resets.push_back(resetSentence(opened, store));
}

int32_t storedValue(int32_t value, bool canHold) {
  if (!canHold)
    tqm::lang::throwException(tqm::lang::DExceptionCode::IO, kStoreResetsSource, __LINE__);
  return value;
}

void tellStoresReset() {
  if (StoreNotices::s_resets.empty()) return;
  std::u16string text;
  for (const std::u16string& sentence : StoreNotices::s_resets)
    text += (text.empty() ? u"" : u" ") + sentence;
  StoreNotices::s_resets.clear();
  tellOnce(text);
}

}  // namespace zelvar
