/*
 * Runs the sparkle pool. Spawning claims free rows in index order, each update moves and ages the
 * active rows in 16.16 pixels, and painting picks a frame from the age. Spawn, update and paint do
 * nothing while particles are off, but clearing always runs.
 */
#include "zelvar/gameplay/Particles.h"

#include <algorithm>

#include "gamelib/FixedPoint.h"
#include "gamelib/ScreenCanvas.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpToInt;
using tqm::gamelib::ScreenCanvas;

constexpr int32_t kQuarterPixel = 0x4000;
constexpr int32_t kLift = 0x2000;
constexpr int32_t kAgeStep = 2;
constexpr int32_t kAgeLimit = 50;
constexpr int32_t kAgePerFrame = 10;

}  // namespace

DPtr<DintArray2d> newParticlePool() {
  return new DintArray2d(kParticleCount, kParticleFields);
}

void spawnParticles(int32_t count, int32_t x, int32_t y) {
  if (Game::s_particlesOff || count <= 0) return;
  DPtr<DintArray2d> pool = Game::s_particles;
  for (int32_t i = 0; i < pool->length; ++i) {
    auto p = pool[i];
    if (p[kParticleActive] != 0) continue;
    p[kParticleActive] = 1;
    // Shifting as unsigned keeps a negative pixel coordinate defined while turning it into 16.16.
    p[kParticleX] = static_cast<int32_t>(static_cast<uint32_t>(x) << 16);
    p[kParticleY] = static_cast<int32_t>(static_cast<uint32_t>(y) << 16);
    p[kParticleAge] = 0;
    // A C++ remainder takes the sign of nextInt's result, so the drift can go either way.
    p[kParticleVx] = Game::s_random->nextInt() % 7 * kQuarterPixel;
    // The start is downward or still, and kLift then turns it upward. A draw of 4 gives -0x10000,
    // which reaches zero after eight updates.
    p[kParticleVy] = -(Game::s_random->nextInt() % 8) * kQuarterPixel;
    if (--count == 0) return;
  }
}

void updateParticles() {
  if (Game::s_particlesOff) return;
  DPtr<DintArray2d> pool = Game::s_particles;
  // Widened so the shift cannot overflow.
  const int64_t width = int64_t{ScreenCanvas::s_screenWidth} << 16;
  const int64_t height = int64_t{ScreenCanvas::s_screenHeight} << 16;
  for (int32_t i = 0; i < pool->length; ++i) {
    auto p = pool[i];
    if (p[kParticleActive] == 0) continue;
    // No test against the top: a particle above the screen dies by age.
    if (p[kParticleX] < 0 || p[kParticleX] >= width || p[kParticleY] >= height) {
      p[kParticleActive] = 0;
      continue;
    }
    p[kParticleX] += p[kParticleVx];
    p[kParticleY] -= p[kParticleVy];
    p[kParticleVy] += kLift;
    p[kParticleAge] += kAgeStep;
    // At 2 per update a particle lives 25 updates, so at most frames 0 to 4 are used.
    if (p[kParticleAge] >= kAgeLimit) p[kParticleActive] = 0;
  }
}

void paintParticles(DPtr<DGraphics> g) {
  if (Game::s_particlesOff) return;
  DPtr<DObjectArrayOf<GameImage>> frames = Game::s_particleImages;
  if (!frames || frames->length == 0) return;
  DPtr<GameImage> first = frames[0];
  DPtr<DintArray2d> pool = Game::s_particles;
  for (int32_t i = 0; i < pool->length; ++i) {
    auto p = pool[i];
    if (p[kParticleActive] == 0) continue;
    // A short frame set holds its last frame instead of reading past it.
    const int32_t frame = std::min(p[kParticleAge] / kAgePerFrame, frames->length - 1);
    DPtr<GameImage> image = frames[frame];
    // Each frame is centred with the first frame's size, so later frames of other sizes keep the
    // same anchor.
    image->draw(g, fpToInt(p[kParticleX]) - (first->width >> 1),
                fpToInt(p[kParticleY]) - (first->height >> 1), false, 255);
  }
}

void clearParticles() {
  DPtr<DintArray2d> pool = Game::s_particles;
  if (!pool) return;
  for (int32_t i = 0; i < pool->length; ++i) pool[i][kParticleActive] = 0;
}

}  // namespace zelvar
