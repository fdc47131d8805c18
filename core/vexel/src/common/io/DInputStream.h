#pragma once
// Byte input streams. Every input stream keeps this order of operations; a stream that
// supplies only read() gets the array reads from here.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"

namespace tqm::io {

using lang::DbyteArray;
using lang::DObject;
using lang::DPtr;
using lang::DString;

class DInputStream : public DObject {
 public:
  virtual int32_t available() = 0;
  // Up to len bytes into a plain buffer: the count read, or -1 at the end (0 when len is 0).
  virtual int32_t read(int8_t* buffer, int32_t len);
  // Up to len bytes into b from index off.
  virtual int32_t read(DPtr<DbyteArray> b, int32_t off, int32_t len);
  virtual int32_t read(DPtr<DbyteArray> b);
  // The next byte as 0..255, or -1 at the end.
  virtual int32_t read() = 0;
  virtual void close() {}
  // Back to the first byte (there is no mark).
  virtual void reset() {}
  virtual int64_t skip(int64_t n) = 0;
  virtual int64_t getPosition() = 0;
  // The bytes of a memory stream, which readers may use in place; null for other streams.
  virtual int8_t* getData() = 0;
  virtual int32_t getLength() = 0;
  virtual DPtr<DString> getName() = 0;

 protected:
  // The plain-buffer read's refusals: a null buffer or a negative count.
  static void checkReadArguments(const int8_t* buffer, int32_t len);
};

}  // namespace tqm::io
