/*
 * Turns a runtime file name into a platform path. Each "/" becomes "\", and the name is placed
 * under the folder that the app.fullpath property answers.
 */
#include "win/io/DFilePaths.h"

#include "win/lang/DSystem.h"

namespace tqm::io::detail {

using lang::DPtr;
using lang::DString;
using lang::DSystem;

DPtr<DString> withBackslashes(const DPtr<DString>& name) { return name->replace(u'/', u'\\'); }

DPtr<DString> pathInProgramFolder(const DPtr<DString>& backslashName) {
  if (backslashName->indexOf(u'\0') >= 0)
    lang::throwException(lang::DExceptionCode::IO, u"..\\..\\src\\win\\io\\DFilePaths", 22);
  DPtr<DString> folder = DSystem::getProperty(u"app.fullpath");
  // A leading "\" serves as the joint, so "\a.dat" and "a.dat" give the same path.
  if (backslashName->length() > 0 && backslashName->charAt(0) == u'\\')
    return folder + backslashName;
  return folder + u"\\" + backslashName;
}

}  // namespace tqm::io::detail
