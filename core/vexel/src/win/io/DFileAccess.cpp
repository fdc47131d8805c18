/*
 * Shared helpers for the file classes. withBackslashes rewrites separators. openInProgramFolder
 * roots every name in the program's folder and reports any failure as DIOException. closeHandle
 * nulls its argument, so a second close does nothing.
 */
#include "win/io/DFileAccess.h"

#include "platform/files.h"
#include "win/lang/DSystem.h"

namespace tqm::io::detail {

using lang::DPtr;
using lang::DString;

DPtr<DString> withBackslashes(const DPtr<DString>& name) { return name->replace(u'/', u'\\'); }

HANDLE openInProgramFolder(const DPtr<DString>& backslashName, uint32_t access,
                           uint32_t creation, const char16_t* source, int32_t line) {
  if (backslashName->indexOf(u'\0') >= 0)
    lang::throwException(lang::DExceptionCode::IO, source, line);
  DPtr<DString> path = lang::DSystem::getProperty(u"app.fullpath");
  // Exactly one separator is placed between folder and name: "\a.txt" and "a.txt" both give
  // app.fullpath, one backslash, then a.txt.
  path = backslashName->length() > 0 && backslashName->charAt(0) == u'\\'
             ? path + backslashName
             : path + u"\\" + backslashName;
  // Other opens may read and write the same file while this handle is open.
  HANDLE handle = CreateFileW(path->text(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) lang::throwException(lang::DExceptionCode::IO, source, line);
  return handle;
}

void closeHandle(HANDLE& handle) {
  // A null handle counts as closed. The streams receive handles only from openInProgramFolder,
  // which throws rather than return INVALID_HANDLE_VALUE.
  if (!handle) return;
  CloseHandle(handle);
  handle = nullptr;
}

}  // namespace tqm::io::detail
