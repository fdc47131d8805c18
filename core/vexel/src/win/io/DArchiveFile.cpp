// Archives opened by file name: the file stream is the platform's part of the archive layer.
// The archive is the file stream's only user, which lets it read through a BufferedSource.
#include "common/io/BufferedSource.h"
#include "common/io/DArchive.h"
#include "win/io/DFileInputStream.h"

namespace tqm::io {

DPtr<DArchive> DArchive::open(DPtr<DString> fileName, DPtr<DString> password) {
  DPtr<DInputStream> file = DFileInputStream::open(fileName, false);
  DPtr<DArchive> archive = open(DPtr<DInputStream>(new BufferedSource(file)), std::move(password));
  archive->m_name = std::move(fileName);
  return archive;
}

}  // namespace tqm::io
