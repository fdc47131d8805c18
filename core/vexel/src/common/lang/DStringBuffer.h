#pragma once
// Growable UTF-16 text builder. Units from the length to the end of the capacity are always
// zero, so the text is always followed by a zero unit.
#include <cstdint>
#include <string_view>

#include "common/lang/DObject.h"

namespace tqm::lang {

class DStringBuffer : public DObject {
 public:
  // Capacity 16.
  DStringBuffer();
  // Capacity `reserve` + 1 (at least 1).
  explicit DStringBuffer(int32_t reserve);
  // Capacity of the text's length + 1.
  explicit DStringBuffer(DPtr<DString> text);
  DStringBuffer(const DStringBuffer&) = delete;
  DStringBuffer& operator=(const DStringBuffer&) = delete;
  ~DStringBuffer() override;

  // A null string appends "null". Both return the buffer itself.
  DPtr<DStringBuffer> append(DPtr<DString> text);
  DPtr<DStringBuffer> append(char16_t unit);

  // Units cut off become zero; a longer length exposes zero units.
  void setLength(int32_t length);
  void setCharAt(int32_t index, char16_t unit);
  char16_t charAt(int32_t index) const;

  int32_t length() const { return m_length; }
  int32_t capacity() const { return m_capacity; }
  std::u16string_view view() const { return {m_units, static_cast<size_t>(m_length)}; }

  DPtr<DString> toString() override;

 private:
  void appendUnits(std::u16string_view units);
  void ensureCapacity(int64_t needed);

  int32_t m_length = 0;
  int32_t m_capacity = 0;
  char16_t* m_units = nullptr;
};

}  // namespace tqm::lang
