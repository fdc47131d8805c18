#pragma once
// A runtime string's UTF-16 units, to compare with u"" literals.
#include <string>

#include "common/lang/DString.h"

inline std::u16string textOf(const tqm::lang::DPtr<tqm::lang::DString>& string) {
  return std::u16string(string->view());
}
