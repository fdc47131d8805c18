#pragma once
// A runtime string as a collection element.
#include "common/lang/DString.h"

inline tqm::lang::DPtr<tqm::lang::DObject> text(const char16_t* value) {
  return tqm::lang::DPtr<tqm::lang::DString>(value);
}
