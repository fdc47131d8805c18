#include "common/io/ZipInflate.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "common/io/ArchiveSource.h"
#include "common/io/EntryBuffer.h"
#include "platform/quit_signals.h"

namespace tqm::io::detail {

namespace {

// Input is read in blocks this large: reads of a file cost more than zlib's work on them.
constexpr uint32_t kChunkSize = 64 * 1024;
// Deflate seldom shrinks what an archive holds below a quarter, so this many output bytes per
// compressed byte are taken at once: a size the data does not back costs at most that.
constexpr int64_t kBackedPerCompressedByte = 4;

[[noreturn]] void failInflate(int32_t line) {
  lang::throwException(lang::DExceptionCode::IO, u"..\\..\\src\\common\\io\\ZipInflate", line);
}

// A zlib stream for raw deflate data (no header, no checksum), ended however the caller leaves.
class RawInflater {
 public:
  RawInflater() {
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) failInflate(__LINE__);
  }
  ~RawInflater() { inflateEnd(&stream); }
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;

  z_stream stream{};
};

}  // namespace

DPtr<DbyteArray> inflateRaw(DInputStream& source, uint32_t compressedSize, int32_t size) {
  EntryBuffer output(size, int64_t{compressedSize} * kBackedPerCompressedByte);
  const uint32_t chunkSize = std::min(compressedSize, kChunkSize);
  std::unique_ptr<int8_t[]> chunk(new int8_t[std::max(chunkSize, 1u)]);
  RawInflater inflater;
  z_stream& stream = inflater.stream;

  // The last bits of the stream may arrive after the output is full, so input is fed until the
  // stream says it has ended.
  for (uint32_t fed = 0;;) {
    if (stream.avail_in == 0) {
      if (fed == compressedSize) failInflate(__LINE__);  // the data ends inside the stream
      // No loop serves a quit signal while the data loads: the read gives way to it.
      if (platform::quitSignalPending()) failInflate(__LINE__);
      const uint32_t piece = std::min(compressedSize - fed, chunkSize);
      readExactly(source, chunk.get(), static_cast<int32_t>(piece));
      fed += piece;
      stream.next_in = reinterpret_cast<Bytef*>(chunk.get());
      stream.avail_in = piece;
    }
    const std::span<int8_t> room = output.room();
    stream.next_out = reinterpret_cast<Bytef*>(room.data());
    stream.avail_out = static_cast<uInt>(room.size());
    const int status = inflate(&stream, Z_SYNC_FLUSH);
    output.commit(static_cast<int32_t>(room.size() - stream.avail_out));
    if (status == Z_STREAM_END) break;
    // No progress with input and room in hand would loop for ever.
    if (status == Z_BUF_ERROR && stream.avail_in > 0) failInflate(__LINE__);
    if (status != Z_OK && status != Z_BUF_ERROR) failInflate(__LINE__);
  }
  return output.take();
}

}  // namespace tqm::io::detail
