#include "common/microedition/rms/DRecordStore.h"

#include <algorithm>
#include <vector>

#include "common/microedition/rms/RecordImage.h"
#include "platform/files.h"
#include "win/io/DFile.h"
#include "win/io/DFileInputStream.h"
#include "win/io/DFileOutputStream.h"
#include "win/lang/DSystem.h"

namespace tqm::rms {

using io::DFile;
using io::DFileInputStream;
using io::DFileOutputStream;
using lang::DExceptionBase;
using lang::throwException;
using util::DVector;
namespace Code = lang::DExceptionCode;

namespace {

constexpr const char16_t* kSource = u"..\\..\\src\\common\\microedition\\rms\\DRecordStore";
// A missing store is reported at this fixed line, so the debug line stays the same as the code
// around it changes.
constexpr int32_t kNotFoundLine = 90;

// Stores with openings not yet closed, in order of opening; the pointers are not counted.
std::vector<DRecordStore*>& openStores() {
  static auto* stores = new std::vector<DRecordStore*>();
  return *stores;
}

DPtr<DString> fileName(const DPtr<DString>& storeName) { return u"rms/" + storeName; }

// Puts the staged file in place of the target in one step, so that the target holds either its
// old or its new content whatever happens.
void replaceFile(const DFile& target, const DFile& staged) {
  const bool moved = target.exists()
                         ? DeleteAndRenameFile(target.getPath()->text(), staged.getPath()->text())
                         : MoveFileW(staged.getPath()->text(), target.getPath()->text());
  if (!moved) throwException(Code::IO, kSource, __LINE__);
}

DPtr<DbyteArray> copyOf(DPtr<DbyteArray> data, int32_t offset, int32_t numBytes) {
  DPtr<DbyteArray> copy = new DbyteArray(numBytes);
  lang::DSystem::arraycopy(std::move(data), offset, copy, 0, numBytes);
  return copy;
}

}  // namespace

DRecordStore::DRecordStore(DPtr<DString> name, DPtr<DVector> records)
    : m_name(std::move(name)), m_records(std::move(records)), m_closed(false), m_openCount(1) {}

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
  if (!name || name->length() == 0) throwException(Code::IllegalArgument, kSource, __LINE__);
  if (DRecordStore* open = findOpenStore(name)) {
    ++open->m_openCount;
    return open;
  }

  DPtr<DFile> folder = new DFile(u"rms");
  if (!folder->exists() && !folder->mkdir()) throwException(Code::RecordStore, kSource, __LINE__);

  DPtr<DFileInputStream> file;
  try {
    file = DFileInputStream::open(fileName(name), createIfNecessary);
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::IO)) throw;
    throwException(Code::RecordStoreNotFound, kSource, kNotFoundLine);
  }
  DPtr<DVector> records;
  try {
    records = detail::readRecords(file);
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
    records = new DVector();  // a short or damaged file: the store starts empty
  }
  file->close();

  DPtr<DRecordStore> store = new DRecordStore(std::move(name), std::move(records));
  openStores().push_back(store.get());
  return store;
}

void DRecordStore::closeRecordStore() {
  if (openStores().empty() || m_openCount == 0)
    throwException(Code::RecordStoreNotOpen, kSource, __LINE__);
  m_closed = true;
  if (--m_openCount == 0) leaveOpenStores();
  try {
    writeFile();
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
    throwException(Code::RecordStore, kSource, __LINE__);
  }
}

// The image goes to "<name>.tmp" first and replaces the file only once it is complete, so a
// failed write never costs the previous content.
void DRecordStore::writeFile() {
  DPtr<DbyteArray> image = detail::recordImage(*m_records);
  DPtr<DString> target = fileName(m_name);
  DPtr<DString> staged = target + u".tmp";
  DPtr<DFile> targetFile = new DFile(target);
  DPtr<DFile> stagedFile = new DFile(staged);
  DPtr<DFileOutputStream> out = DFileOutputStream::open(staged);
  out->write(image, 0, image->length);
  out->flush();
  out->close();
  replaceFile(*targetFile, *stagedFile);
}

void DRecordStore::checkOpen() const {
  if (m_openCount == 0) throwException(Code::RecordStoreNotOpen, kSource, __LINE__);
}

void DRecordStore::checkRecordId(int32_t recordId) {
  if (recordId < 1 || recordId >= getNextRecordID())
    throwException(Code::InvalidRecordID, kSource, __LINE__);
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
