#pragma once
// One pass of the 7z decoder over an archive source, from its first entry on. The decoder calls
// back into the source; no exception may cross the decoder, so a failure inside a callback is
// kept, reported to the decoder as an error, and thrown again once the decoder has returned.
#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "common/io/DInputStream.h"
#include "common/io/EntryBuffer.h"

struct archive;

namespace tqm::io::detail {

struct SevenZipLibrary;

class SevenZipReader {
 public:
  struct Entry {
    std::string name;  // UTF-8, as stored
    int64_t size = 0;
    bool isDirectory = false;
  };

  // Reads the source from its start through `buffer`, or straight from memory when the source
  // holds its bytes there. DIOException when the source is no 7z archive or the decoder's
  // library is missing.
  SevenZipReader(DPtr<DInputStream> source, int8_t* buffer, int32_t bufferSize);
  ~SevenZipReader();
  SevenZipReader(const SevenZipReader&) = delete;
  SevenZipReader& operator=(const SevenZipReader&) = delete;

  // Moves to the next entry; false after the last. DIOException for damaged headers.
  bool next(Entry& entry);
  // Decodes the current entry into `out`; DIOException for damaged data and for an entry that
  // holds more than `out` declares. Checksums are not checked.
  void read(EntryBuffer& out);
  // Decodes the current entry and drops its bytes. next() alone leaves the decoder to skip
  // them, and its skip loses its place in some solid blocks.
  void skip();

 private:
  friend struct SevenZipCallbacks;

  // The decoder's calls into the source.
  int64_t readBlock(const void** block);
  int64_t seek(int64_t offset, int whence);
  // Bytes of the current entry into `into`, 0 at its end.
  int32_t readData(std::span<int8_t> into);
  // Throws what a callback kept, else DIOException for a status below `worstAccepted`.
  int checked(int status, int worstAccepted, int32_t line);

  DPtr<DInputStream> m_source;
  int8_t* m_buffer;
  int32_t m_bufferSize;
  int64_t m_position = 0;
  std::exception_ptr m_kept;
  const SevenZipLibrary* m_library;
  archive* m_archive;
};

}  // namespace tqm::io::detail
