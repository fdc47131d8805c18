#pragma once
// Fixed-length arrays of counted object references. Arrays of two and three dimensions are
// object arrays whose elements are row arrays; they differ from DObjectArray only in the
// element type their access hands out and in the narrow class name.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/lang/DExceptionBase.h"
#include "common/lang/DFixedName.h"
#include "common/lang/DObject.h"
#include "common/lang/DPrimitiveArray.h"

namespace tqm::lang {

inline constexpr const char16_t* kObjectArraySource = u"..\\..\\src\\common\\lang\\DObjectArray";

class DObjectArray : public DObject {
 public:
  // Every element null; no element block when length is below 1.
  explicit DObjectArray(int32_t length);
  DObjectArray(const DObjectArray&) = delete;
  DObjectArray& operator=(const DObjectArray&) = delete;
  // Releases every element (each slot null before its target is released), then the block.
  ~DObjectArray() override;

  // Access through the array's DPtr: a null array fails like any guarded dereference.
  static DPtr<DObject>& elementOf(DObjectArray* self, int32_t index) {
    if (!self) throwNullPointer(self, u"DObjectArray", kObjectArraySource, 0);
    if (index < 0 || index >= self->length)
      throwException(DExceptionCode::IndexOutOfBounds, kObjectArraySource, 136);
    return self->data[index];
  }

  DPtr<DObject>* const data;
  const int32_t length;
};

// An element of an object array whose elements are all of class E, seen as a DPtr<E>: it
// reads, assigns (with the DPtr counting order) and indexes into row arrays.
template <class E>
class DObjectSlot {
 public:
  explicit DObjectSlot(DPtr<DObject>& slot) : m_slot(slot) {}

  DObjectSlot& operator=(E* object) {
    m_slot = static_cast<DObject*>(object);
    return *this;
  }
  DObjectSlot& operator=(const DPtr<E>& object) { return *this = object.get(); }
  DObjectSlot& operator=(const DObjectSlot& other) { return *this = other.get(); }
  DObjectSlot& operator=(std::nullptr_t) {
    m_slot = nullptr;
    return *this;
  }

  E* get() const { return static_cast<E*>(m_slot.get()); }
  template <class U>
    requires std::is_convertible_v<E*, U*>
  operator DPtr<U>() const {
    return DPtr<U>(get());
  }
  E* operator->() const { return static_cast<E*>(m_slot.operator->()); }
  E& operator*() const { return *operator->(); }
  explicit operator bool() const { return m_slot.get() != nullptr; }
  bool operator==(std::nullptr_t) const { return m_slot.get() == nullptr; }

  template <class I>
  decltype(auto) operator[](I index) const {
    return E::elementOf(get(), index);
  }

 private:
  DPtr<DObject>& m_slot;
};

template <class E>
class DObjectArrayOf : public DObjectArray {
 public:
  explicit DObjectArrayOf(int32_t length) : DObjectArray(length) {}

  // Every element a new E made from `arguments`: DintArray3d(count, rows, columns).
  template <class... A>
    requires(sizeof...(A) > 0 && (std::convertible_to<A, int32_t> && ...))
  DObjectArrayOf(int32_t length, A... arguments) : DObjectArray(length) {
    for (int32_t i = 0; i < length; ++i) data[i] = new E(static_cast<int32_t>(arguments)...);
  }

  static DObjectSlot<E> elementOf(DObjectArrayOf* self, int32_t index) {
    return DObjectSlot<E>(DObjectArray::elementOf(self, index));
  }
};

template <class Row, DFixedName Name>
class DArrayOfRows : public DObjectArrayOf<Row> {
 public:
  using DObjectArrayOf<Row>::DObjectArrayOf;
  const char* getClassName() const override { return Name.text; }
};

using DboolArray2d = DArrayOfRows<DboolArray, "DboolArray2d">;
using DbyteArray2d = DArrayOfRows<DbyteArray, "DbyteArray2d">;
using DintArray2d = DArrayOfRows<DintArray, "DintArray2d">;
using DintArray3d = DArrayOfRows<DintArray2d, "DintArray3d">;

}  // namespace tqm::lang
