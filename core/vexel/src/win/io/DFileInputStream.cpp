/*
 * Reads a file through a handle from openInProgramFolder and moves its file pointer through seek
 * for available, skip and getPosition. Each platform failure throws DIOException tagged with this
 * source and a line number. Only read() turns end of file into DEOFException; the array read
 * returns -1 there. close nulls the handle, so the destructor's close after an explicit one does
 * nothing.
 */
#include "win/io/DFileInputStream.h"

#include <algorithm>
#include <limits>

#include "platform/files.h"
#include "win/io/DFileAccess.h"

namespace tqm::io {

using lang::DExceptionCode::EOF_;
using lang::DExceptionCode::IO;
using lang::DExceptionCode::NullPointer;
using lang::throwException;

namespace {

constexpr const char16_t* kFileInputStreamSource = u"..\\..\\src\\win\\io\\DFileInputStream";

}  // namespace

DPtr<DFileInputStream> DFileInputStream::open(DPtr<DString> name, bool create) {
  if (!name) throwException(NullPointer, kFileInputStreamSource, 31);
  DPtr<DString> backslashName = detail::withBackslashes(name);
  // OPEN_ALWAYS creates a missing file empty instead of failing. The stored name keeps the
  // backslash form.
  HANDLE handle =
      detail::openInProgramFolder(backslashName, GENERIC_READ, create ? OPEN_ALWAYS : OPEN_EXISTING,
                                  kFileInputStreamSource, 42);
  return new DFileInputStream(handle, std::move(backslashName));
}

DFileInputStream::~DFileInputStream() { close(); }

uint32_t DFileInputStream::seek(int32_t distance, uint32_t method, int32_t line) {
  // No high word is passed, so distances and positions here are 32-bit.
  DWORD position = SetFilePointer(m_handle, distance, nullptr, method);
  if (position == INVALID_SET_FILE_POINTER) throwException(IO, kFileInputStreamSource, line);
  return position;
}

int32_t DFileInputStream::available() {
  // Measured by seeking to the end and back. For example, at position 100 of a 250-byte file it
  // returns 150 and leaves the pointer at 100.
  const uint32_t position = seek(0, FILE_CURRENT, 62);
  const uint32_t end = seek(0, FILE_END, 63);
  seek(static_cast<int32_t>(position), FILE_BEGIN, 64);
  return static_cast<int32_t>(end - position);
}

int32_t DFileInputStream::read(int8_t* buffer, int32_t len) {
  checkReadArguments(buffer, len);
  // A zero-length read returns 0 without touching the file, so -1 is kept for a read that finds no
  // bytes.
  if (len == 0) return 0;
  DWORD count = 0;
  if (!ReadFile(m_handle, buffer, static_cast<DWORD>(len), &count, nullptr))
    throwException(IO, kFileInputStreamSource, 79);
  return count == 0 ? -1 : static_cast<int32_t>(count);
}

int32_t DFileInputStream::read() {
  uint8_t byte = 0;
  DWORD count = 0;
  if (!ReadFile(m_handle, &byte, 1, &count, nullptr))
    throwException(IO, kFileInputStreamSource, 97);
  if (count == 0) throwException(EOF_, kFileInputStreamSource, 99);
  return byte;
}

void DFileInputStream::close() { detail::closeHandle(m_handle); }

// Always returns to the start, since no mark is kept. A failure is ignored here, unlike in seek.
void DFileInputStream::reset() { SetFilePointer(m_handle, 0, nullptr, FILE_BEGIN); }

int64_t DFileInputStream::skip(int64_t n) {
  // For example, n of 5,000,000,000 moves by at most 2,147,483,647. A negative n moves backwards,
  // and a move before the start throws.
  const auto distance = static_cast<int32_t>(std::clamp<int64_t>(
      n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  const uint32_t from = seek(0, FILE_CURRENT, 121);
  const uint32_t to = seek(distance, FILE_CURRENT, 122);
  // Computed in 64 bits so that a backward move gives a negative count rather than a wrapped
  // unsigned one.
  return int64_t{to} - from;
}

int64_t DFileInputStream::getPosition() { return seek(0, FILE_CURRENT, 129); }

}  // namespace tqm::io
