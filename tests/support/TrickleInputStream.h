#pragma once
// A memory stream that behaves like a slow file: it hides its bytes from readers that would use
// them in place, and every read hands out at most a few bytes, however many were asked for.
#include <algorithm>
#include <string>

#include "common/io/DByteArrayInputStream.h"
#include "support/ByteArrays.h"

class TrickleInputStream : public tqm::io::DByteArrayInputStream {
 public:
  explicit TrickleInputStream(const std::string& bytes, int32_t perRead = 7)
      : DByteArrayInputStream(bytesOf(bytes)), m_perRead(perRead) {}

  using DByteArrayInputStream::read;
  int32_t read(int8_t* buffer, int32_t len) override {
    return DByteArrayInputStream::read(buffer, std::min(len, m_perRead));
  }
  int8_t* getData() override { return nullptr; }

 private:
  int32_t m_perRead;
};
