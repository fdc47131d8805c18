#include "zelvar/menus/StoreResets.h"

#include <string>

#include "common/lang/DExceptionBase.h"

namespace zelvar {

void noteDefaultsUsed(const tqm::lang::DPtr<tqm::rms::DRecordStore>& opened,
                      const GameStore& store) {
  if (!opened || (opened->getNumRecords() == 0 && !opened->damagedCopy())) return;
  std::u16string sentence = u"The saved " + std::u16string(store.contents) +
                            u" were damaged and have been reset";
  try {
    opened->keepDamaged();
    sentence += u"; the damaged file is kept as \"" +
                std::u16string(opened->damagedCopy()->view()) + u"\"";
  } catch (const tqm::lang::DExceptionBase&) {
    // No copy could be made: the folder cannot be written, so the save will not reach the file
    // either, and that failure is told by itself.
  }
  StoreNotices::s_resets.push_back(sentence + u".");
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
