// Archives opened by file name: the file stream is the platform's part of the archive layer.
#include "common/io/DArchive.h"
#include "win/io/DFileInputStream.h"

namespace tqm::io {

DPtr<DArchive> DArchive::open(DPtr<DString> fileName, DPtr<DString> password) {
  DPtr<DArchive> archive = open(DPtr<DInputStream>(DFileInputStream::open(fileName, false)),
                                std::move(password));
  archive->m_name = std::move(fileName);
  return archive;
}

}  // namespace tqm::io
