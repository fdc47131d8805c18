#include "common/io/DOutputStream.h"

namespace tqm::io {

// Writes the whole array through the ranged write, starting at offset 0.
void DOutputStream::write(DPtr<DbyteArray> b) {
  const int32_t length = b->length;
  write(std::move(b), 0, length);
}

}  // namespace tqm::io
