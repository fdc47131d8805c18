/*
 * Allocates and frees the element block of DObjectArray. A length of zero or below keeps no block,
 * and the release loop then runs no times.
 */
#include "common/lang/DObjectArray.h"

namespace tqm::lang {

DObjectArray::DObjectArray(int32_t length)
    : data(length > 0 ? new DPtr<DObject>[length] : nullptr), length(length) {}

DObjectArray::~DObjectArray() {
  for (int32_t i = 0; i < length; ++i) data[i].release();
  delete[] data;
}

}  // namespace tqm::lang
