#include <algorithm>

#include "win/lang/DSystem.h"

namespace tqm::lang {

namespace {

constexpr const char16_t* kSystemSource = u"..\\..\\src\\win\\lang\\DSystem";

// One copy for every array kind; element access goes through the arrays' DPtrs, so an index
// past the end of src throws that kind's index exception.
template <class A>
void copyElements(const DPtr<A>& src, int32_t srcPos, const DPtr<A>& dst, int32_t dstPos,
                  int32_t length, int32_t nullLine, int32_t boundsLine) {
  if (!src || !dst) throwException(DExceptionCode::NullPointer, kSystemSource, nullLine);
  if (srcPos < 0 || dstPos < 0 || length < 0 || srcPos > src->length || dstPos > dst->length)
    throwException(DExceptionCode::IndexOutOfBounds, kSystemSource, boundsLine);
  const int32_t count = std::min(length, dst->length - dstPos);
  if (src.get() != dst.get() && !src->equals(dst.get())) {
    for (int32_t i = 0; i < count && srcPos + i < src->length; ++i)
      dst[dstPos + i] = src[srcPos + i];
    return;
  }
  // Through a copy, so overlapping ranges keep every value and a failure leaves dst as it was.
  DPtr<A> temp = new A(count);
  for (int32_t i = 0; i < count; ++i) temp[i] = src[srcPos + i];
  for (int32_t i = 0; i < count; ++i) dst[dstPos + i] = temp[i];
}

}  // namespace

void DSystem::arraycopy(DPtr<DObjectArray> src, int32_t srcPos, DPtr<DObjectArray> dst,
                        int32_t dstPos, int32_t length) {
  copyElements(src, srcPos, dst, dstPos, length, 36, 39);
}

void DSystem::arraycopy(DPtr<DbyteArray> src, int32_t srcPos, DPtr<DbyteArray> dst, int32_t dstPos,
                        int32_t length) {
  copyElements(src, srcPos, dst, dstPos, length, 90, 93);
}

void DSystem::arraycopy(DPtr<DintArray> src, int32_t srcPos, DPtr<DintArray> dst, int32_t dstPos,
                        int32_t length) {
  copyElements(src, srcPos, dst, dstPos, length, 171, 174);
}

}  // namespace tqm::lang
