#include "sound/SfxVoice.h"

#include <algorithm>

#include "sound/MixTarget.h"
#include "sound/SoundDevice.h"
#include "sound/SoundSample.h"
#include "sound/SoundSystem.h"

namespace sound {

namespace {

constexpr uint32_t kMaxVolume = 64;
constexpr uint32_t kCentre = 128;
// A step of 0 would never reach the end; one past 2^24 frames could overflow the position.
constexpr uint64_t kMinStep = 1;
constexpr uint64_t kMaxStep = 1u << 24;

int32_t readSample(const uint8_t* data, uint32_t index, bool eightBit) {
  if (eightBit) return (static_cast<int32_t>(data[index]) - 128) * 256;
  const uint8_t* p = data + 2 * size_t{index};
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

}  // namespace

void SfxVoice::setVolume(int volume) {
  if (volume < 0 || volume > static_cast<int>(kMaxVolume)) volume = kMaxVolume;
  m_volume = static_cast<uint32_t>(volume);
  m_effectiveVolume = m_owner->getSfxVolume() * static_cast<uint32_t>(volume) >> 6;
}

void SfxVoice::setPan(int pan) {
  auto value = static_cast<uint32_t>(pan);
  m_pan = value >= 256 ? 255 : value;
}

uint32_t SfxVoice::positionShift() const {
  return (m_eightBit ? 8 : 9) + (m_stereoSample ? 1 : 0);
}

int SfxVoice::getPosition() const { return static_cast<int>(m_position >> positionShift()); }

void SfxVoice::setPosition(int position) {
  SoundDeviceLock guard(m_owner->device());
  m_position = static_cast<uint32_t>(position) << positionShift();
}

int SfxVoice::getLength() const { return static_cast<int>(m_end >> positionShift()); }

void SfxVoice::play(const SoundSample& sample, bool paused) {
  m_data = sample.data();
  m_rate = sample.playbackRate;
  m_recompute = true;
  m_position = 0;
  m_end = sample.frames() << 8;
  m_loop = sample.loop;
  m_pan = std::min<uint32_t>(sample.pan, 255);
  m_eightBit = sample.eightBit();
  m_stereoSample = sample.stereo();
  setVolume(sample.volume);
  start(paused);
}

void SfxVoice::mix(MixTarget& target, uint32_t frames) {
  if (m_recompute) {
    uint64_t step = (uint64_t{m_rate} << 16) / (uint64_t{target.outputFrequency} << 8);
    m_step = static_cast<uint32_t>(std::clamp(step, kMinStep, kMaxStep));
    m_recompute = false;
  }
  const int32_t volume = static_cast<int32_t>(m_effectiveVolume.load());
  const uint32_t pan = m_pan;
  const bool loop = m_loop;
  const int32_t doubled = 2 * volume;
  const int32_t right = doubled * static_cast<int32_t>(pan) >> 8;
  const int32_t left = doubled - right;
  for (uint32_t i = 0; i < frames; ++i) {
    // A modulo, not one subtraction: a loop shorter than the step must still come round.
    if (loop && m_end != 0 && m_position >= m_end) m_position %= m_end;
    if (m_position >= m_end) {
      stop();
      return;
    }
    uint32_t frame = m_position >> 8;
    int32_t l, r;
    if (m_stereoSample) {
      l = readSample(m_data, 2 * frame, m_eightBit);
      r = readSample(m_data, 2 * frame + 1, m_eightBit);
    } else {
      l = r = readSample(m_data, frame, m_eightBit);
    }
    if (!target.stereo()) {
      target.sfxLeft[i] += volume * l + (m_stereoSample ? volume * r : 0);
    } else if (pan == kCentre) {
      target.sfxLeft[i] += volume * l;
      target.sfxRight[i] += volume * r;
    } else {
      target.sfxLeft[i] += left * l;
      target.sfxRight[i] += right * l;
      if (m_stereoSample) {
        target.sfxLeft[i] += left * r;
        target.sfxRight[i] += right * r;
      }
    }
    m_position += m_step;
  }
}

}  // namespace sound
