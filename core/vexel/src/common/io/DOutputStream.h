#pragma once
// Byte output streams. Every output stream keeps this order of operations.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/lang/DPrimitiveArray.h"

namespace tqm::io {

using lang::DbyteArray;
using lang::DObject;
using lang::DPtr;

class DOutputStream : public DObject {
 public:
  virtual void write(DPtr<DbyteArray> b, int32_t off, int32_t len) = 0;
  virtual void write(DPtr<DbyteArray> b);
  // The low 8 bits of v.
  virtual void write(int32_t v) = 0;
  virtual void flush() = 0;
  virtual void close() = 0;
};

}  // namespace tqm::io
