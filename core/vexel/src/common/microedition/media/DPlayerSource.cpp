/*
 * Loads a player source's bytes and plays the source on whichever mixer channel the sound system
 * finds free, returning that number or a negative code.
 */
#include "common/microedition/media/DPlayerSource.h"

#include "sound/SoundSystem.h"

namespace tqm::media {

int DPlayerSourceWav::load(const uint8_t* bytes, size_t length) {
  return m_sample.load(bytes, length, true);
}

int DPlayerSourceWav::play(sound::SoundSystem& system) const {
  // The caller keeps the returned channel number and tests its sign.
  return system.playSfx(m_sample, sound::kPlayAnyFreeChannel);
}

int DPlayerSourceMod::load(const uint8_t* bytes, size_t length) {
  return m_module.load(bytes, length, true);
}

int DPlayerSourceMod::play(sound::SoundSystem& system) const {
  return system.playMod(m_module, sound::kPlayAnyFreeChannel);
}

}  // namespace tqm::media
