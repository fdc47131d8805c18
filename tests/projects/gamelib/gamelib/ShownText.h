#pragma once
// A runtime string as narrow text for test messages; a null string shows as "(null)".
#include <string>

#include "common/lang/DString.h"
#include "support/Narrow.h"

namespace tqm::gamelib {

inline std::string text(const lang::DPtr<lang::DString>& value) {
  return value ? narrow(value->view()) : "(null)";
}

}  // namespace tqm::gamelib
