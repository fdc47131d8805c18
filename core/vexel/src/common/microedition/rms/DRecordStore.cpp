#include "common/microedition/rms/DRecordStore.h"

#include <algorithm>
#include <vector>

#include "common/microedition/rms/RecordImage.h"
#include "common/microedition/rms/StoreFiles.h"
#include "win/io/DFileInputStream.h"
#include "win/lang/DSystem.h"

namespace tqm::rms {

using io::DFileInputStream;
using lang::DExceptionBase;
using lang::throwException;
using util::DVector;
namespace Code = lang::DExceptionCode;

namespace {

constexpr const char16_t* kRecordStoreSource =
    u"..\\..\\src\\common\\microedition\\rms\\DRecordStore";
// A missing store is reported at this fixed line, so the debug line stays the same as the code
// around it changes.
constexpr int32_t kNotFoundLine = 90;

// Stores with openings not yet closed, in order of opening; the pointers are not counted.
std::vector<DRecordStore*>& openStores() {
  static auto* stores = new std::vector<DRecordStore*>();
  return *stores;
}

DPtr<DbyteArray> copyOf(DPtr<DbyteArray> data, int32_t offset, int32_t numBytes) {
  DPtr<DbyteArray> copy = new DbyteArray(numBytes);
  lang::DSystem::arraycopy(std::move(data), offset, copy, 0, numBytes);
  return copy;
}

// The name of the copy kept of the store's file; DRecordStoreException when it cannot be made.
DPtr<DString> keepDamagedFile(const detail::StoreFiles& files) {
  try {
    return files.keepDamaged();
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
    throwException(Code::RecordStore, kRecordStoreSource, __LINE__);
  }
}

}  // namespace

DRecordStore::DRecordStore(DPtr<DString> name, DPtr<DVector> records, DPtr<DString> damagedCopy)
    : m_name(std::move(name)),
      m_records(std::move(records)),
      m_damagedCopy(std::move(damagedCopy)),
      m_closed(false),
      m_openCount(1) {}

DRecordStore::~DRecordStore() {
  if (!m_closed) {
    try {
      closeRecordStore();
    } catch (const DExceptionBase&) {
      // Nothing can report a failed write from here.
    }
  }
  leaveOpenStores();
}

DRecordStore* DRecordStore::findOpenStore(const DPtr<DString>& name) {
  for (DRecordStore* store : openStores())
    if (store->m_name->equals(name)) return store;
  return nullptr;
}

void DRecordStore::leaveOpenStores() {
  std::vector<DRecordStore*>& stores = openStores();
  auto found = std::find(stores.begin(), stores.end(), this);
  if (found != stores.end()) stores.erase(found);
}

DPtr<DRecordStore> DRecordStore::openRecordStore(DPtr<DString> name, bool createIfNecessary) {
  if (!name || name->length() == 0)
    throwException(Code::IllegalArgument, kRecordStoreSource, __LINE__);
  if (DRecordStore* open = findOpenStore(name)) {
    ++open->m_openCount;
    return open;
  }

  if (!detail::makeStoreFolder()) throwException(Code::RecordStore, kRecordStoreSource, __LINE__);
  const detail::StoreFiles files(name);
  files.removeStaleStaging();

  DPtr<DFileInputStream> file;
  try {
    // A store made here holds its count of none from the start, so an empty file is never one
    // the game left, even when the run ends before the first close.
    if (createIfNecessary) files.createStore(detail::recordImage(*DPtr<DVector>(new DVector())));
    file = DFileInputStream::open(files.storeFile(), false);
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::IO)) throw;
    throwException(Code::RecordStoreNotFound, kRecordStoreSource, kNotFoundLine);
  }
  DPtr<DVector> records;
  bool damaged = false;
  try {
    records = detail::readRecords(file);
    damaged = file->available() > 0;  // bytes after the last record are not the store's own
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
    records = new DVector();  // a short, empty or damaged file: the store starts empty
    damaged = true;
  }
  file->close();
  // The next close overwrites a file the store did not write; its bytes must not go with it, so a
  // store whose copy cannot be made does not open.
  DPtr<DString> copy;
  if (damaged) copy = keepDamagedFile(files);

  DPtr<DRecordStore> store = new DRecordStore(std::move(name), std::move(records), std::move(copy));
  openStores().push_back(store.get());
  return store;
}

void DRecordStore::keepDamaged() {
  checkOpen();
  if (!m_damagedCopy) m_damagedCopy = keepDamagedFile(detail::StoreFiles(m_name));
  m_records->removeAllElements();
}

void DRecordStore::closeRecordStore() {
  if (openStores().empty() || m_openCount == 0)
    throwException(Code::RecordStoreNotOpen, kRecordStoreSource, __LINE__);
  m_closed = true;
  if (--m_openCount == 0) leaveOpenStores();
  try {
    writeFile();
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
    throwException(Code::RecordStore, kRecordStoreSource, __LINE__);
  }
}

void DRecordStore::writeFile() {
  detail::StoreFiles(m_name).writeStore(detail::recordImage(*m_records));
}

void DRecordStore::checkOpen() const {
  if (m_openCount == 0) throwException(Code::RecordStoreNotOpen, kRecordStoreSource, __LINE__);
}

void DRecordStore::checkRecordId(int32_t recordId) {
  if (recordId < 1 || recordId >= getNextRecordID())
    throwException(Code::InvalidRecordID, kRecordStoreSource, __LINE__);
}

DbyteArray* DRecordStore::record(int32_t recordId) {
  checkRecordId(recordId);
  return static_cast<DbyteArray*>(m_records->elementAt(recordId - 1));
}

int32_t DRecordStore::addRecord(DPtr<DbyteArray> data, int32_t offset, int32_t numBytes) {
  checkOpen();
  m_records->addElement(copyOf(std::move(data), offset, numBytes));
  return m_records->size();
}

void DRecordStore::setRecord(int32_t recordId, DPtr<DbyteArray> data, int32_t offset,
                             int32_t numBytes) {
  checkRecordId(recordId);
  m_records->setElementAt(copyOf(std::move(data), offset, numBytes), recordId - 1);
}

DPtr<DbyteArray> DRecordStore::getRecord(int32_t recordId) { return record(recordId); }

int32_t DRecordStore::getRecordSize(int32_t recordId) { return record(recordId)->length; }

int32_t DRecordStore::getNumRecords() {
  checkOpen();
  return m_records->size();
}

int32_t DRecordStore::getNextRecordID() { return getNumRecords() + 1; }

}  // namespace tqm::rms
