#pragma once
// An archive entry's bytes as a decoder delivers them. The room grows with the data and never
// past the declared size, so a size that the data does not back costs no more than twice the
// data (or what the caller vouches for); the entry's own array is written in place.
#include <cstdint>
#include <memory>
#include <span>

#include "common/lang/DPrimitiveArray.h"

namespace tqm::io::detail {

class EntryBuffer {
 public:
  // `backed`: as many bytes as the input is known to back already (say from its compressed
  // size), taken at once.
  explicit EntryBuffer(int32_t declaredSize, int64_t backed = 0)
      : m_declared(declaredSize), m_backed(backed) {}

  // Where the next bytes go, at least one byte: once the declared size is reached, a spare byte
  // that shows an entry holding more than it declares.
  std::span<int8_t> room();
  // Takes `count` bytes written to room(); DIOException when they go past the declared size.
  void commit(int32_t count);
  // The entry; DIOException unless it holds exactly the declared size.
  lang::DPtr<lang::DbyteArray> take();

 private:
  void grow();

  int32_t m_declared;
  int64_t m_backed;
  int32_t m_size = 0;
  // The first bytes wait here while they back less than half the declared size; after that
  // everything goes straight to the entry's own array.
  std::unique_ptr<int8_t[]> m_staged;
  int32_t m_stagedRoom = 0;
  lang::DPtr<lang::DbyteArray> m_bytes;
  int8_t m_spare = 0;
};

}  // namespace tqm::io::detail
