#pragma once
// A read-only archive of named entries: zip or 7z, told apart by trying 7z first. An entry is
// read whole into memory when it is opened. Passwords are accepted and never used.
#include <cstdint>

#include "common/io/DInputStream.h"
#include "common/util/DVector.h"

namespace tqm::io {

class DArchive : public DObject {
 public:
  // The entry's bytes as a stream; DIOException when it is absent or cannot be read.
  virtual DPtr<DInputStream> openEntry(DPtr<DString> name) = 0;
  virtual bool exists(DPtr<DString> name) = 0;
  // -1 when absent.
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

 private:
  DPtr<DString> m_name;
};

}  // namespace tqm::io
