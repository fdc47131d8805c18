/*
 * Gives the root class its name checks, text and hash. toString joins "DObject@" with the hex form
 * of the hash, which is the object's address masked to 31 bits.
 */
#include "common/lang/DObject.h"

#include <cstring>

#include "common/lang/DInteger.h"
#include "common/lang/DString.h"

namespace tqm::lang {

namespace detail {

bool sameName(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

// A null name never matches. Otherwise units are compared until they differ or both strings end.
bool sameName(const char16_t* a, const char16_t* b) {
  if (!a) return false;
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

}  // namespace detail

bool DObject::isClass(const char* name) const { return detail::sameName(name, "DObject"); }

bool DObject::isClassW(const char16_t* name) const { return detail::sameName(name, u"DObject"); }

DPtr<DString> DObject::toString() { return u"DObject@" + DInteger::toHexString(hashCode()); }

int32_t DObject::hashCode() {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(this) & 0x7FFFFFFF);
}

}  // namespace tqm::lang
