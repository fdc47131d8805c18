/*
 * Steps a 48-bit linear congruential state; the seed and every step are masked to the low 48 bits.
 */
#include "common/util/DRandom.h"

#include "win/lang/DSystem.h"

namespace tqm::util {

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kAddend = 0xB;
constexpr uint64_t kMask = (1ULL << 48) - 1;

}  // namespace

DRandom::DRandom() : DRandom(lang::DSystem::currentTimeMillis(0)) {}

// Exclusive or with the multiplier, then masked, so seed 0 starts from state 0x5DEECE66D.
void DRandom::setSeed(int64_t seed) { m_seed = (static_cast<uint64_t>(seed) ^ kMultiplier) & kMask; }

int32_t DRandom::nextInt() {
  m_seed = (m_seed * kMultiplier + kAddend) & kMask;
  return static_cast<int32_t>(static_cast<uint32_t>(m_seed >> 16));
}

}  // namespace tqm::util
