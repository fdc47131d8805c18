#pragma once
// The stream a 7z entry is handed out as, and the process-wide current archive through which
// the rest of the system opens entries by name.
#include "common/io/DArchive.h"
#include "common/io/DByteArrayInputStream.h"

namespace tqm::io {

class D7zipInputStream : public DByteArrayInputStream {
 public:
  // Keeps `archive` alive while the stream lives.
  D7zipInputStream(DPtr<DbyteArray> bytes, DPtr<DArchive> archive, DPtr<DString> entryName);

  // The entry's name as it was asked for.
  DPtr<DString> getName() override { return m_entryName; }
  virtual DPtr<DArchive> getArchive() { return m_archive; }

  // Mounts the archive file as the current archive; DIOException when one is mounted already.
  static void openArchive(DPtr<DString> fileName, DPtr<DString> password);
  // Unmounts; streams already handed out keep what they read from.
  static void closeArchive();
  // The current archive's entry; DIOException when nothing is mounted.
  static DPtr<DInputStream> open(DPtr<DString> entryName);
  // The entry's size, -1 when absent; DIOException when nothing is mounted.
  static int32_t getSize(DPtr<DString> entryName);
  static DPtr<DArchive> getCurrentArchive();
  static void setCurrentArchive(DPtr<DArchive> archive);

 private:
  DPtr<DArchive> m_archive;
  DPtr<DString> m_entryName;
};

}  // namespace tqm::io
