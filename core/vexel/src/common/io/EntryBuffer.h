#pragma once
// An archive entry's bytes as a decoder delivers them. The room grows with the data and never
// past the declared size, so a size that the data does not back costs no memory.
#include <cstdint>
#include <span>
#include <vector>

#include "common/lang/DPrimitiveArray.h"

namespace tqm::io::detail {

class EntryBuffer {
 public:
  explicit EntryBuffer(int32_t declaredSize) : m_declared(declaredSize) {}

  // Where the next bytes go, at least one byte: once the declared size is reached, a spare byte
  // that shows an entry holding more than it declares.
  std::span<int8_t> room();
  // Takes `count` bytes written to room(); DIOException when they go past the declared size.
  void commit(int32_t count);
  // The entry; DIOException unless it holds exactly the declared size.
  lang::DPtr<lang::DbyteArray> take();

 private:
  int32_t m_declared;
  int32_t m_size = 0;
  std::vector<int8_t> m_bytes;
  int8_t m_spare = 0;
};

}  // namespace tqm::io::detail
