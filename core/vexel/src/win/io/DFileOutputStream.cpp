/*
 * Writes bytes to a handle opened with CREATE_ALWAYS, so an existing file is truncated. Both write
 * forms end in writeAll, which loops until every byte is written and throws DIOException on a
 * failed or zero-byte write. close nulls the handle, so the destructor's close after an explicit
 * one does nothing.
 */
#include "win/io/DFileOutputStream.h"

#include "platform/files.h"
#include "win/io/DFileAccess.h"

namespace tqm::io {

using lang::DExceptionCode::IO;
using lang::DExceptionCode::NullPointer;
using lang::throwException;

namespace {

constexpr const char16_t* kFileOutputStreamSource = u"..\\..\\src\\win\\io\\DFileOutputStream";

}  // namespace

DPtr<DFileOutputStream> DFileOutputStream::open(DPtr<DString> name) {
  if (!name) throwException(NullPointer, kFileOutputStreamSource, 27);
  HANDLE handle = detail::openInProgramFolder(detail::withBackslashes(name), GENERIC_WRITE,
                                              CREATE_ALWAYS, kFileOutputStreamSource, 36);
  return new DFileOutputStream(handle);
}

DFileOutputStream::~DFileOutputStream() { close(); }

// A write may take fewer bytes than offered: go on until all are written.
void DFileOutputStream::writeAll(const int8_t* bytes, int32_t count) {
  for (int32_t done = 0; done < count;) {
    DWORD written = 0;
    if (!WriteFile(m_handle, bytes + done, static_cast<DWORD>(count - done), &written, nullptr) ||
        written == 0)
      throwException(IO, kFileOutputStreamSource, 52);
    done += static_cast<int32_t>(written);
  }
}

void DFileOutputStream::write(DPtr<DbyteArray> b, int32_t off, int32_t len) {
  // The sum is taken in 64 bits. For example, off 10 with len 2,147,483,640 would overflow int32,
  // but here it simply exceeds the length and throws.
  if (!b || off < 0 || off > b->length || len < 0 || int64_t{off} + len > b->length)
    throwException(IO, kFileOutputStreamSource, 60);
  if (len > 0) writeAll(b->data + off, len);
}

void DFileOutputStream::write(int32_t v) {
  // Only the low 8 bits are written: 0x141 writes 0x41.
  const auto byte = static_cast<int8_t>(v);
  writeAll(&byte, 1);
}

void DFileOutputStream::flush() {
  if (!FlushFileBuffers(m_handle)) throwException(IO, kFileOutputStreamSource, 74);
}

void DFileOutputStream::close() { detail::closeHandle(m_handle); }

}  // namespace tqm::io
