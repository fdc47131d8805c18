#pragma once
// A named store of numbered byte records, kept as one file in the folder "rms" beside the
// program. The file is read whole when the store is opened and written whole at every close.
// Opening a name that is already open hands out the same store and counts the opening.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "common/util/DVector.h"

namespace tqm::rms {

using lang::DbyteArray;
using lang::DObject;
using lang::DPtr;
using lang::DString;

class DRecordStore : public DObject {
 public:
  // A null or empty name throws DIllegalArgumentException; a missing file without
  // `createIfNecessary` throws DRecordStoreNotFoundException, and with it is made at once,
  // holding no records. A file too short for what it claims (an empty one among them), or with
  // a negative count, opens as an empty store; one with bytes after its last record opens with
  // its records. Either way the file is damaged and first copied aside (see
  // StoreFiles::keepDamaged), and when that fails the open throws DRecordStoreException. Staging
  // files left by saves of processes that have ended are removed.
  static DPtr<DRecordStore> openRecordStore(DPtr<DString> name, bool createIfNecessary);
  // A store dropped while open is closed (and so written) first when no close was made yet;
  // it always leaves the list of open stores.
  ~DRecordStore() override;

  // Ends one opening and writes the file; once this returns, the content survives a crash or a
  // power cut. A write failure throws DRecordStoreException and leaves the previous file as it
  // was; the close stands all the same.
  void closeRecordStore();

  // Record operations throw DRecordStoreNotOpenException once every opening is closed, and
  // DInvalidRecordIDException for an ID outside 1 .. getNumRecords().
  // A copy of data[offset .. offset + numBytes); returns the new record's ID.
  int32_t addRecord(DPtr<DbyteArray> data, int32_t offset, int32_t numBytes);
  void setRecord(int32_t recordId, DPtr<DbyteArray> data, int32_t offset, int32_t numBytes);
  // The stored array itself: changes made through it reach the file at the next close.
  DPtr<DbyteArray> getRecord(int32_t recordId);
  int32_t getRecordSize(int32_t recordId);
  int32_t getNumRecords();
  int32_t getNextRecordID();

  // The name ("rms/NAME.damaged...") under which the store's file was kept aside, by the open
  // or by keepDamaged; null while it was not.
  DPtr<DString> damagedCopy() const { return m_damagedCopy; }
  // For records whose reader finds their contents impossible: keeps the file as it stands aside
  // as the open keeps a damaged one, unless that was done already, and drops every record, so
  // that the next close does not write them again. DRecordStoreException, the records kept, when
  // the copy cannot be made.
  void keepDamaged();

 private:
  DRecordStore(DPtr<DString> name, DPtr<util::DVector> records, DPtr<DString> damagedCopy);

  static DRecordStore* findOpenStore(const DPtr<DString>& name);
  void leaveOpenStores();
  void checkOpen() const;
  // Checks that the store is open and the record exists.
  void checkRecordId(int32_t recordId);
  DbyteArray* record(int32_t recordId);
  void writeFile();

  DPtr<DString> m_name;
  DPtr<util::DVector> m_records;
  DPtr<DString> m_damagedCopy;
  bool m_closed = true;
  int32_t m_openCount = 0;
};

}  // namespace tqm::rms
