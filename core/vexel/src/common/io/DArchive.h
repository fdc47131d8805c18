#pragma once
// A read-only archive of named entries: zip or 7z, told apart by trying 7z first. An entry is
// read whole into memory when it is opened. Passwords are accepted and never used.
#include <cstdint>

#include "common/io/DInputStream.h"
#include "common/util/DVector.h"

namespace tqm::io {

class DArchive : public DObject {
 public:
  // The entry's bytes as a stream; DIOException when it is absent or cannot be read, with the
  // message of refuseTooLarge for an entry that declares more than it may hold.
  virtual DPtr<DInputStream> openEntry(DPtr<DString> name) = 0;
  virtual bool exists(DPtr<DString> name) = 0;
  // -1 when absent; the declared size, at most INT32_MAX, also for an entry too large to open.
  virtual int32_t getEntrySize(DPtr<DString> name) = 0;
  // The archive file's name; null for an archive opened from a stream.
  virtual DPtr<DString> getName() { return m_name; }
  // Reads the archive's directory from `source`, which the archive keeps for its entries.
  virtual void load(DPtr<DInputStream> source, DPtr<DString> password) = 0;
  // Every file entry's name as stored, one unit per stored byte, in archive order.
  virtual DPtr<util::DVector> entryNames() = 0;

  // Opens the file (relative to the program's folder) and loads it; the file's failures pass.
  static DPtr<DArchive> open(DPtr<DString> fileName, DPtr<DString> password);
  // A 7z archive when `source` holds one, else a zip archive read from its start; the zip
  // attempt's failure is final.
  static DPtr<DArchive> open(DPtr<DInputStream> source, DPtr<DString> password);

 protected:
  // An entry whose declared size the archive's bytes cannot back or the limits refuse stays
  // listed, so that a caller asking for it learns that it is damaged, not that it is missing:
  // opening it throws DIOException with the message '"<name>" is too large'.
  [[noreturn]] static void refuseTooLarge(const DPtr<DString>& name);
  static int32_t reportedSize(int64_t declared);

 private:
  DPtr<DString> m_name;
};

}  // namespace tqm::io
