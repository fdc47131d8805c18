/*
 * Keeps one process-wide current archive in a static pointer and sends the static open and getSize
 * calls to it, throwing IO when none is mounted. openArchive refuses to replace a mounted archive,
 * while setCurrentArchive replaces it without that check; closeArchive only drops the reference.
 * Each stream made here holds its own archive reference and the name it was asked for.
 */
#include "common/io/D7zipInputStream.h"

#include "common/lang/DGlobals.h"

namespace tqm::io {

namespace {

constexpr const char16_t* kD7zipInputStreamSource = u"..\\..\\src\\common\\io\\D7zipInputStream";

lang::DStaticPtr<DArchive> s_currentArchive;

// Takes the caller's line so that the exception names the call that found nothing mounted.
DArchive& mounted(int32_t line) {
  if (!s_currentArchive)
    lang::throwException(lang::DExceptionCode::IO, kD7zipInputStreamSource, line);
  return *s_currentArchive;
}

}  // namespace

D7zipInputStream::D7zipInputStream(DPtr<DbyteArray> bytes, DPtr<DArchive> archive,
                                   DPtr<DString> entryName)
    : DByteArrayInputStream(std::move(bytes)),
      m_archive(std::move(archive)),
      m_entryName(std::move(entryName)) {}

void D7zipInputStream::openArchive(DPtr<DString> fileName, DPtr<DString> password) {
  // Mounting twice throws; closeArchive or setCurrentArchive must come first.
  if (s_currentArchive)
    lang::throwException(lang::DExceptionCode::IO, kD7zipInputStreamSource, __LINE__);
  s_currentArchive = DArchive::open(std::move(fileName), std::move(password));
}

void D7zipInputStream::closeArchive() { s_currentArchive.release(); }

DPtr<DInputStream> D7zipInputStream::open(DPtr<DString> entryName) {
  return mounted(__LINE__).openEntry(std::move(entryName));
}

int32_t D7zipInputStream::getSize(DPtr<DString> entryName) {
  return mounted(__LINE__).getEntrySize(std::move(entryName));
}

DPtr<DArchive> D7zipInputStream::getCurrentArchive() { return s_currentArchive.ptr(); }

void D7zipInputStream::setCurrentArchive(DPtr<DArchive> archive) {
  s_currentArchive = std::move(archive);
}

}  // namespace tqm::io
