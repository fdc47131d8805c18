/*
 * Writes a store's single record and closes stores. Any failure to open, write or close becomes a
 * warning shown through tellOnce, which uses StoreNotices::s_told so that the same text is shown
 * only once in a run. The cause is found only after the failure, by looking at the disk in a fixed
 * order: "rms" being a file, an unreadable store file, a missing "rms" folder, and otherwise the
 * "rms" folder itself.
 */
#include "zelvar/menus/StoreClose.h"

#include <string>

#include "common/lang/DExceptionBase.h"
#include "platform/files.h"
#include "platform/notices.h"
#include "win/io/DFile.h"
#include "win/io/DFileInputStream.h"
#include "zelvar/menus/StoreTexts.h"

namespace zelvar {

namespace {

using tqm::io::DFile;
using tqm::lang::DExceptionBase;
using tqm::lang::DPtr;

bool isPlainFile(const char16_t* name) {
  // A missing name gives INVALID_FILE_ATTRIBUTES, so only an existing entry that is not a folder
  // counts as a plain file.
  const DWORD attributes = GetFileAttributesW(DPtr<DFile>(new DFile(name))->getPath()->text());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool existsButCannotBeRead(const std::u16string& file) {
  if (!DPtr<DFile>(new DFile(file.c_str()))->exists()) return false;
  try {
    // Opening and closing at once is the whole test. A throw means the file exists but cannot be
    // read.
    tqm::io::DFileInputStream::open(file.c_str(), false)->close();
    return false;
  } catch (const DExceptionBase&) {
    return true;
  }
}

// The failure is seen only as a store that would not open or close: what stands in the way is
// looked for afterwards. A store file that cannot be read concerns that store alone; a folder
// "rms" still missing could not be made.
std::u16string unsavedText(const GameStore& store) {
  // This is checked first because, while "rms" is a file, no store beneath it can be reached at
  // all.
  if (isPlainFile(u"rms")) return storeText(u"SAVE_RMS_FILE");
  const std::u16string file = u"rms/" + std::u16string(store.name);
  if (existsButCannotBeRead(file))
    return storeText(u"SAVE_FILE_LOCKED", storeText(store.contents), file);
  if (!DPtr<DFile>(new DFile(u"rms"))->exists()) return storeText(u"SAVE_FOLDER_LOCKED");
  return storeText(u"SAVE_RMS_LOCKED");
}

}  // namespace

void tellOnce(const std::u16string& text) {
  // insert's second is false for a text already in s_told, so each distinct text shows once until
  // StoreNotices::clear.
  if (!StoreNotices::s_told.insert(text).second) return;
  // A plain OK message box with no owner window, titled with the SAVE_WARNING word of the current
  // language.
  MessageBoxW(nullptr, text.c_str(), storeText(u"SAVE_WARNING").c_str(), MB_OK);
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
    // A store without records gets this record added as its first. Otherwise record 1 is
    // overwritten, so the store keeps one record.
    if (opened->getNumRecords() == 0)
      opened->addRecord(record, 0, record->length);
    else
      opened->setRecord(1, record, 0, record->length);
  } catch (const DExceptionBase&) {
    tellStoreUnsaved(store);
  }
  // The close sits outside the try, so a store that opened before a failed write is still closed.
  // If the open threw, opened stays null and closeStore does nothing.
  closeStore(opened, store);
}

}  // namespace zelvar
