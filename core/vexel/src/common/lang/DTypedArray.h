#pragma once
// Object arrays of the game and its libraries whose elements are all of one class. They name
// themselves after their first element, so a class test can tell an array of ItemBall from an
// array of GameImage.
#include "common/lang/DObjectArray.h"

namespace tqm::lang {

namespace detail {
// "DObjectArray" for an empty array, else the first element's name and "Array" (a null first
// element throws DNullPointerException). The text lives in a buffer shared by every
// one-dimensional typed array and is overwritten by the next call.
const char* typedArrayName(const DObjectArray& array);
// "DObjectArray2d" for an empty array or a null first row, else the first row's name and "2d";
// in a buffer of its own, overwritten by the next call.
const char* typedArray2dName(const DObjectArray& array);
}  // namespace detail

template <class E>
class DTypedArray : public DObjectArrayOf<E> {
 public:
  using DObjectArrayOf<E>::DObjectArrayOf;
  const char* getClassName() const override { return detail::typedArrayName(*this); }
};

template <class E>
class DTypedArray2d : public DObjectArrayOf<DTypedArray<E>> {
 public:
  using DObjectArrayOf<DTypedArray<E>>::DObjectArrayOf;
  const char* getClassName() const override { return detail::typedArray2dName(*this); }
};

}  // namespace tqm::lang
