#pragma once
// The runtime's system services.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DPrimitiveArray.h"

namespace tqm::lang {

class DSystem {
 public:
  // Copies `length` elements from src[srcPos] to dst[dstPos]. A copy that would run past the
  // end of dst is cut to the room left; between two arrays it stops quietly at the end of
  // src, within one array it throws there (before dst changes), and overlapping ranges of
  // one array copy correctly either way.
  static void arraycopy(DPtr<DObjectArray> src, int32_t srcPos, DPtr<DObjectArray> dst,
                        int32_t dstPos, int32_t length);
  static void arraycopy(DPtr<DbyteArray> src, int32_t srcPos, DPtr<DbyteArray> dst, int32_t dstPos,
                        int32_t length);
  static void arraycopy(DPtr<DintArray> src, int32_t srcPos, DPtr<DintArray> dst, int32_t dstPos,
                        int32_t length);
};

}  // namespace tqm::lang
