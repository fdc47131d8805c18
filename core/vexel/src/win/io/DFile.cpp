/*
 * Turns a name into single-backslash form and refuses any name holding a zero unit or a "." or
 * ".." component. It stores the full path under app.fullpath, and exists and mkdir ask the
 * platform about that path.
 */
#include "win/io/DFile.h"

#include <string_view>

#include "platform/files.h"
#include "win/io/DFileAccess.h"
#include "win/lang/DSystem.h"

namespace tqm::io {

using lang::DExceptionCode::IllegalArgument;
using lang::DExceptionCode::NullPointer;
using lang::throwException;

namespace {

// Reported as the source of the exceptions thrown here, alongside the line number each throw
// passes.
constexpr const char16_t* kFileSource = u"..\\..\\src\\win\\io\\DFile";

DPtr<DString> normalised(const DPtr<DString>& name) {
  DPtr<DString> result = detail::withBackslashes(name);
  DPtr<DString> doubled = u"\\\\";
  while (result->indexOf(doubled) >= 0) result = result->replace(doubled, u"\\");
  return result;
}

// A zero unit would end the name early for the platform, past this check.
bool isRefused(std::u16string_view name) {
  constexpr auto npos = std::u16string_view::npos;
  // Checked after normalising, so "a/../b" and "a//..//b" both reach this test as a\..\b and are
  // refused.
  return name.find(u'\0') != npos || name == u"." || name == u".." ||
         name.starts_with(u".\\") || name.starts_with(u"..\\") ||
         name.find(u"\\.\\") != npos || name.find(u"\\..\\") != npos ||
         name.ends_with(u"\\.") || name.ends_with(u"\\..");
}

}  // namespace

DFile::DFile(DPtr<DString> name) {
  if (!name) throwException(NullPointer, kFileSource, 34);
  m_name = normalised(name);
  if (isRefused(m_name->view())) throwException(IllegalArgument, kFileSource, 47);
  m_path = lang::DSystem::getProperty(u"app.fullpath") + u"\\" + m_name;
}

bool DFile::exists() const { return GetFileAttributesW(m_path->text()) != INVALID_FILE_ATTRIBUTES; }

bool DFile::mkdir() const { return CreateDirectoryW(m_path->text(), nullptr) != FALSE; }

}  // namespace tqm::io
