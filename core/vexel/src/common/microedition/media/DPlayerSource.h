#pragma once
// The decoded sound behind a player, shared by every copy of it so that one sound can play on
// several channels at once.
#include <cstddef>
#include <cstdint>

#include "common/lang/DObject.h"
#include "sound/SoundModule.h"
#include "sound/SoundSample.h"
#include "sound/SoundSystem.h"

namespace tqm::media {

class DPlayerSource : public lang::DObject {
 public:
  // 0 when the bytes hold a sound of the source's kind; the source keeps its own copy.
  virtual int load(const uint8_t* bytes, size_t length) = 0;
  // The channel number on any free channel, or a negative code.
  virtual int play(sound::SoundSystem& system) const = 0;

  bool loaded = false;
};

template <class Sound, int (sound::SoundSystem::*Play)(const Sound&, uint32_t)>
class DPlayerSourceOf final : public DPlayerSource {
 public:
  int load(const uint8_t* bytes, size_t length) override {
    return m_sound.load(bytes, length, true);
  }
  int play(sound::SoundSystem& system) const override {
    return (system.*Play)(m_sound, sound::kPlayAnyFreeChannel);
  }

 private:
  Sound m_sound;
};

using DPlayerSourceWav = DPlayerSourceOf<sound::SoundSample, &sound::SoundSystem::playSfx>;
using DPlayerSourceMod = DPlayerSourceOf<sound::SoundModule, &sound::SoundSystem::playMod>;

}  // namespace tqm::media
