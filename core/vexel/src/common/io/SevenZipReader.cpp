#include "common/io/SevenZipReader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/io/SevenZipLibrary.h"
#include "platform/quit_signals.h"

namespace tqm::io::detail {

namespace Code = lang::DExceptionCode;

namespace {

[[noreturn]] void fail(int32_t line) {
  lang::throwException(Code::IO, u"..\\..\\src\\common\\io\\SevenZipReader", line);
}

// The decoder fills what it is given in one call, however large: asked for a block at a time, it
// returns often enough for a request to quit to be seen.
constexpr size_t kDecodeBlock = 64 * 1024;

}  // namespace

// The C edge: every exception stops here. Those of the I/O family are plain failures for the
// decoder; any other is kept for the reader to throw once the decoder has returned.
struct SevenZipCallbacks {
  template <class Action>
  static int64_t guarded(SevenZipReader& reader, Action action) {
    try {
      return action();
    } catch (const lang::DExceptionBase& e) {
      if (!e.matches(Code::IO)) reader.m_kept = std::current_exception();
    } catch (...) {
      reader.m_kept = std::current_exception();
    }
    reader.m_library->archive_set_error(reader.m_archive, EIO, "source failed");
    return ARCHIVE_FATAL;
  }

  static la_ssize_t read(archive*, void* self, const void** block) {
    auto& reader = *static_cast<SevenZipReader*>(self);
    return guarded(reader, [&] { return reader.readBlock(block); });
  }
  static la_int64_t seek(archive*, void* self, la_int64_t offset, int whence) {
    auto& reader = *static_cast<SevenZipReader*>(self);
    return guarded(reader, [&] { return reader.seek(offset, whence); });
  }
};

namespace {

// The decoder takes a 7z archive, also one behind the stub of a self-extracting program, and
// needs its first six bytes to tell: anything else is refused before the library is loaded.
bool mayHoldSevenZip(DInputStream& source) {
  std::array<uint8_t, 6> head{};
  int32_t got = 0;
  source.reset();
  while (got < static_cast<int32_t>(head.size())) {
    const int32_t read = source.read(reinterpret_cast<int8_t*>(head.data()) + got,
                                     static_cast<int32_t>(head.size()) - got);
    if (read <= 0) break;
    got += read;
  }
  source.reset();
  if (got < static_cast<int32_t>(head.size())) return false;
  static constexpr std::array<uint8_t, 6> kSignature{'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
  return head == kSignature || (head[0] == 'M' && head[1] == 'Z') ||
         std::memcmp(head.data(), "\x7F" "ELF", 4) == 0;
}

}  // namespace

SevenZipReader::SevenZipReader(DPtr<DInputStream> source, int8_t* buffer, int32_t bufferSize)
    : m_source(std::move(source)),
      m_buffer(buffer),
      m_bufferSize(bufferSize),
      m_library(mayHoldSevenZip(*m_source) ? sevenZipLibrary() : nullptr),
      m_archive(m_library ? m_library->archive_read_new() : nullptr) {
  if (!m_archive) fail(__LINE__);
  // Only 7z: anything else must fail here so that the caller can try zip.
  m_library->archive_read_support_format_7zip(m_archive);
  m_source->reset();
  int status;
  if (const int8_t* bytes = m_source->getData()) {
    status = m_library->archive_read_open_memory(m_archive, bytes,
                                                 static_cast<size_t>(m_source->getLength()));
  } else {
    m_library->archive_read_set_read_callback(m_archive, SevenZipCallbacks::read);
    m_library->archive_read_set_seek_callback(m_archive, SevenZipCallbacks::seek);
    m_library->archive_read_set_callback_data(m_archive, this);
    status = m_library->archive_read_open1(m_archive);
  }
  try {
    checked(status, ARCHIVE_OK, __LINE__);
  } catch (...) {
    m_library->archive_read_free(m_archive);
    throw;
  }
}

SevenZipReader::~SevenZipReader() { m_library->archive_read_free(m_archive); }

int SevenZipReader::checked(int status, int worstAccepted, int32_t line) {
  if (m_kept) std::rethrow_exception(std::exchange(m_kept, nullptr));
  if (status < worstAccepted) fail(line);
  return status;
}

bool SevenZipReader::next(Entry& entry) {
  archive_entry* header = nullptr;
  if (checked(m_library->archive_read_next_header(m_archive, &header), ARCHIVE_WARN,
              __LINE__) == ARCHIVE_EOF)
    return false;
  const char* name = m_library->archive_entry_pathname_utf8(header);
  if (!name) name = m_library->archive_entry_pathname(header);
  entry.name = name ? name : "";
  entry.size = m_library->archive_entry_size(header);
  entry.isDirectory = m_library->archive_entry_filetype(header) == AE_IFDIR;
  return true;
}

int32_t SevenZipReader::readData(std::span<int8_t> into) {
  for (;;) {
    // Nothing serves a quit signal while an entry decodes, which in a solid archive can take
    // seconds on a busy machine: the read fails instead, and its caller closes the program.
    if (platform::quitSignalPending()) fail(__LINE__);
    const la_ssize_t got = m_library->archive_read_data(m_archive, into.data(),
                                                        std::min(into.size(), kDecodeBlock));
    // A checksum mismatch arrives as a warning ahead of the entry's last bytes, which the next
    // call delivers; checksums are not checked here.
    if (got == ARCHIVE_WARN) continue;
    checked(got < 0 ? static_cast<int>(got) : ARCHIVE_OK, ARCHIVE_OK, __LINE__);
    return static_cast<int32_t>(got);
  }
}

void SevenZipReader::read(EntryBuffer& out) {
  while (const int32_t got = readData(out.room())) out.commit(got);
}

void SevenZipReader::skip() {
  std::array<int8_t, 16 * 1024> scratch;
  while (readData(scratch) > 0) {
  }
}

int64_t SevenZipReader::readBlock(const void** block) {
  *block = m_buffer;
  const int32_t got = m_source->read(m_buffer, m_bufferSize);
  if (got <= 0) return 0;
  m_position += got;
  return got;
}

int64_t SevenZipReader::seek(int64_t offset, int whence) {
  int64_t target = offset;
  if (whence == SEEK_CUR) target += m_position;
  if (whence == SEEK_END) {
    m_source->reset();
    target += m_source->available();
  }
  m_source->reset();
  m_position = 0;
  if (target < 0 || m_source->skip(target) != target) return ARCHIVE_FATAL;
  m_position = target;
  return target;
}

}  // namespace tqm::io::detail
