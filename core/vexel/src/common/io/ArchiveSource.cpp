/*
 * Gives archive readers two strict operations on a DInputStream: seekTo rewinds and skips to an
 * absolute position, and readExactly repeats read until the count is filled.
 */
#include "common/io/ArchiveSource.h"

namespace tqm::io::detail {

namespace {

[[noreturn]] void failArchive(int32_t line) {
  lang::throwException(lang::DExceptionCode::IO, u"..\\..\\src\\common\\io\\ArchiveSource", line);
}

}  // namespace

void seekTo(DInputStream& source, int64_t position) {
  source.reset();
  // A negative position fails here, and so does a skip that moves less than asked, as on a stream
  // shorter than the position.
  if (position < 0 || source.skip(position) != position) failArchive(__LINE__);
}

void readExactly(DInputStream& source, int8_t* buffer, int32_t count) {
  for (int32_t done = 0; done < count;) {
    const int32_t got = source.read(buffer + done, count - done);
    // A read that returns 0 counts as the end too, so the loop cannot spin on a stream that makes
    // no progress.
    if (got <= 0) failArchive(__LINE__);
    done += got;
  }
}

}  // namespace tqm::io::detail
