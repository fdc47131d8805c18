#include "zelvar/menus/StoreResets.h"

#include <string>

#include "common/lang/DExceptionBase.h"
#include "win/io/DFile.h"
#include "zelvar/menus/StoreTexts.h"

namespace zelvar {

namespace {

constexpr const char16_t* kStoreResetsSource = u"..\\..\\zelvar\\menus\\StoreResets";

std::u16string copyOf(const tqm::lang::DPtr<tqm::rms::DRecordStore>& opened) {
  return std::u16string(opened->damagedCopy()->view());
}

// No copy could be made: the folder cannot be written, so the save will not reach the file
// either, and that failure is told by itself.
std::u16string uncopiedResetSentence(const GameStore& store) {
  return storeText(u"SAVE_RESET", storeText(store.contents));
}

// The sentence of a store whose records were dropped.
std::u16string resetSentence(const tqm::lang::DPtr<tqm::rms::DRecordStore>& opened,
                             const GameStore& store) {
  try {
    opened->keepDamaged();
  } catch (const tqm::lang::DExceptionBase&) {
    return uncopiedResetSentence(store);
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

void noteStoreRefused(const tqm::lang::DExceptionBase& e, const GameStore& store) {
  // The open's refusals are DRecordStoreException itself: of a damaged file, or of a folder "rms"
  // that could not be made, which holds no file.
  if (e.getCode() != tqm::lang::DExceptionCode::RecordStore) return;
  const std::u16string file = u"rms/" + std::u16string(store.name);
  if (!tqm::lang::DPtr<tqm::io::DFile>(new tqm::io::DFile(file.c_str()))->exists()) return;
  StoreNotices::s_resets.push_back(uncopiedResetSentence(store));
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
