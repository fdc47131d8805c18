#include "zelvar/menus/StoreClose.h"

#include <string>

#include "common/lang/DExceptionBase.h"
#include "platform/files.h"
#include "platform/notices.h"
#include "win/io/DFile.h"
#include "win/io/DFileInputStream.h"

namespace zelvar {

namespace {

using tqm::io::DFile;
using tqm::lang::DExceptionBase;
using tqm::lang::DPtr;

constexpr std::u16string_view kGoesOn = u" The game goes on without saving them.";

bool isPlainFile(const char16_t* name) {
  const DWORD attributes = GetFileAttributesW(DPtr<DFile>(new DFile(name))->getPath()->text());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool existsButCannotBeRead(const std::u16string& file) {
  if (!DPtr<DFile>(new DFile(file.c_str()))->exists()) return false;
  try {
    tqm::io::DFileInputStream::open(file.c_str(), false)->close();
    return false;
  } catch (const DExceptionBase&) {
    return true;
  }
}

// The failure is seen only as a store that would not open or close: what stands in the way is
// looked for afterwards. A store file that cannot be read concerns that store alone.
std::u16string unsavedText(const GameStore& store) {
  if (isPlainFile(u"rms"))
    return u"Settings and high scores cannot be saved: \"rms\" beside the game is a file, not a "
           u"folder." + std::u16string(kGoesOn);
  const std::u16string file = u"rms/" + std::u16string(store.name);
  if (existsButCannotBeRead(file))
    return u"The " + std::u16string(store.contents) + u" cannot be saved: the file \"" + file +
           u"\" beside the game cannot be read." + std::u16string(kGoesOn);
  return u"Settings and high scores cannot be saved: the folder \"rms\" beside the game cannot "
         u"be written." + std::u16string(kGoesOn);
}

}  // namespace

void tellOnce(const std::u16string& text) {
  if (!StoreNotices::s_told.insert(text).second) return;
  MessageBoxW(nullptr, text.c_str(), u"Warning", MB_OK);
}

void tellStoreUnsaved(const GameStore& store) { tellOnce(unsavedText(store)); }

void closeStore(const DPtr<tqm::rms::DRecordStore>& opened, const GameStore& store) {
  if (!opened) return;
  try {
    opened->closeRecordStore();
  } catch (const DExceptionBase&) {
    tellStoreUnsaved(store);
  }
}

void saveOnlyRecord(const GameStore& store, const DPtr<tqm::lang::DbyteArray>& record) {
  using tqm::rms::DRecordStore;
  DPtr<DRecordStore> opened;
  try {
    opened = DRecordStore::openRecordStore(
        new tqm::lang::DString(store.name.data(), static_cast<int32_t>(store.name.size())), true);
    if (opened->getNumRecords() == 0)
      opened->addRecord(record, 0, record->length);
    else
      opened->setRecord(1, record, 0, record->length);
  } catch (const DExceptionBase&) {
    tellStoreUnsaved(store);
  }
  closeStore(opened, store);
}

}  // namespace zelvar
