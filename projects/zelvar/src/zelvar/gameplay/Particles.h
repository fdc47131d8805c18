#pragma once
// Sparkles: a fixed pool of integer records (Game::s_particles) that drift, rise ever faster,
// age through the particle frames and vanish. Nothing runs while Game::s_particlesOff is set.
#include <cstdint>

#include "zelvar/application/Game.h"

namespace zelvar {

inline constexpr int32_t kParticleCount = 100;

// Record fields.
enum ParticleField : int32_t {
  kParticleActive,
  kParticleX,
  kParticleY,
  kParticleVx,
  kParticleVy,  // positive is upward
  kParticleAge,
  kParticleFields
};

// A pool of free records for Game::s_particles.
DPtr<DintArray2d> newParticlePool();
// Up to `count` particles at the pixel (x, y); a full pool drops the rest.
void spawnParticles(int32_t count, int32_t x, int32_t y);
void updateParticles();
void paintParticles(DPtr<DGraphics> g);
// Frees every record at once (grid changes, the options toggle).
void clearParticles();

}  // namespace zelvar
