#pragma once
// The 48-bit linear congruential generator (multiplier 0x5DEECE66D, addend 11), seeded from
// the millisecond tick count.
#include <cstdint>

#include "common/lang/DObject.h"

namespace tqm::util {

class DRandom : public lang::DObject {
 public:
  DRandom();
  explicit DRandom(int64_t seed) { setSeed(seed); }

  // As construction does with the clock reading: the seed is scrambled with the multiplier.
  void setSeed(int64_t seed);
  // Bits 47..16 of the next seed.
  int32_t nextInt();

 private:
  uint64_t m_seed = 0;
};

}  // namespace tqm::util
