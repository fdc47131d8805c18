#pragma once
// Fixed-length arrays of primitive elements, zero-filled on creation. Every access checks
// the index; access through a DPtr also checks the array itself.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "common/lang/DExceptionBase.h"
#include "common/lang/DFixedName.h"
#include "common/lang/DObject.h"

namespace tqm::io::detail {
class EntryBuffer;
}

namespace tqm::lang {

inline constexpr const char16_t* kPrimitiveArraySource =
    u"..\\..\\src\\common\\lang\\DPrimitiveArray";

template <class E, DFixedName Name>
class DPrimitiveArray : public DObject {
 public:
  // No element block when length is below 1; length keeps the value given.
  explicit DPrimitiveArray(int32_t length)
      : data(length > 0 ? new E[length]() : nullptr), length(length) {}

  // Initialiser form (length, reserved, values...): the reserved word is not read. Values
  // beyond the length are ignored; missing ones leave their elements zero.
  template <class... V>
    requires(sizeof...(V) > 0 && (std::convertible_to<V, int32_t> && ...))
  DPrimitiveArray(int32_t length, int32_t /*reserved*/, V... values)
      : DPrimitiveArray(length) {
    const int32_t words[] = {static_cast<int32_t>(values)...};
    const int32_t count = std::min<int32_t>(length, sizeof...(V));
    for (int32_t i = 0; i < count; ++i) data[i] = fromWord(words[i]);
  }

  DPrimitiveArray(const DPrimitiveArray&) = delete;
  DPrimitiveArray& operator=(const DPrimitiveArray&) = delete;
  ~DPrimitiveArray() override { delete[] data; }

  const char* getClassName() const override { return Name.text; }

  // Access through the array's DPtr.
  static E& elementOf(DPrimitiveArray* self, int32_t index) {
    if (!self) throwException(DExceptionCode::NullPointer, kPrimitiveArraySource, 53);
    if (index < 0 || index >= self->length)
      throwException(DExceptionCode::ArrayIndexOutOfBounds, kPrimitiveArraySource, 56);
    return self->data[index];
  }

  // Access on an array already in hand.
  E& operator[](int32_t index) {
    if (index < 0 || index >= length)
      throwException(DExceptionCode::ArrayIndexOutOfBounds, kPrimitiveArraySource, 35);
    return data[index];
  }

  E* const data;
  const int32_t length;

 private:
  friend class io::detail::EntryBuffer;

  // Elements left unset, for a caller that writes every one before the array is seen.
  struct Unfilled {};
  DPrimitiveArray(int32_t length, Unfilled)
      : data(length > 0 ? new E[length] : nullptr), length(length) {}

  static E fromWord(int32_t word) {
    if constexpr (std::is_same_v<E, bool>)
      return word != 0;
    else
      return static_cast<E>(word);
  }
};

using DboolArray = DPrimitiveArray<bool, "DboolArray">;
using DbyteArray = DPrimitiveArray<int8_t, "DbyteArray">;
using DcharArray = DPrimitiveArray<char16_t, "DcharArray">;
using DintArray = DPrimitiveArray<int32_t, "DintArray">;

}  // namespace tqm::lang
