#pragma once
// A runtime string's UTF-16 units, to compare with u"" literals; a null string shows as "<null>".
#include <string>

#include "common/lang/DString.h"

inline std::u16string units(const tqm::lang::DPtr<tqm::lang::DString>& text) {
  return text ? std::u16string(text->view()) : u"<null>";
}
