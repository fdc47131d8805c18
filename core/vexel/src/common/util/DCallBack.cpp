/*
 * Hashes and compares callbacks by their function and argument pointers, so equal callbacks share
 * one table entry.
 */
#include "common/util/DCallBack.h"

namespace tqm::util {

int32_t DCallBack::hashCode() {
  const uintptr_t mixed =
      reinterpret_cast<uintptr_t>(m_function) ^ reinterpret_cast<uintptr_t>(m_argument);
  // Keeps only the low 32 bits where pointers are wider.
  return static_cast<int32_t>(static_cast<uint32_t>(mixed));
}

bool DCallBack::equals(lang::DObject* other) {
  // A null or non-callback object fails the cast and compares unequal.
  const auto* callback = dynamic_cast<const DCallBack*>(other);
  return callback && callback->m_function == m_function && callback->m_argument == m_argument;
}

}  // namespace tqm::util
