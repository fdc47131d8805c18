#pragma once
// A checked name of a file or folder in the program's folder. Separators are "/" or "\"; a
// name never reaches anything through a "." or ".." component.
#include "common/lang/DObject.h"
#include "common/lang/DString.h"

namespace tqm::io {

using lang::DObject;
using lang::DPtr;
using lang::DString;

class DFile : public DObject {
 public:
  DOBJECT_CLASS_NAME(DFile)

  // Throws DNullPointerException for a null name and DIllegalArgumentException for a name
  // with a "." or ".." component.
  explicit DFile(DPtr<DString> name);

  bool exists() const;
  // True when the folder was made.
  bool mkdir() const;

  // The name with "\" separators, runs of separators made one.
  DPtr<DString> getName() const { return m_name; }
  DPtr<DString> getPath() const { return m_path; }

 private:
  DPtr<DString> m_name;
  DPtr<DString> m_path;
};

}  // namespace tqm::io
