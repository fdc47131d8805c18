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

template <bool EightBit>
int32_t readSample(const uint8_t* data, uint32_t index) {
  if constexpr (EightBit) {
    return (static_cast<int32_t>(data[index]) - 128) * 256;
  } else {
    const uint8_t* p = data + 2 * size_t{index};
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
  }
}

enum class Output { Mono, Centre, Panned };

struct Gains {
  int32_t volume;  // mono and centred output
  int32_t left;    // panned output
  int32_t right;
};

// The inner loop, one instance per sample layout and output: every read lies inside the sample.
template <bool EightBit, bool StereoSample, Output Out>
void addSpan(const uint8_t* data, uint32_t& position, uint32_t step, uint32_t frames,
             int32_t* left, int32_t* right, Gains gains) {
  for (uint32_t i = 0; i < frames; ++i) {
    const uint32_t frame = position >> 8;
    const int32_t l = readSample<EightBit>(data, StereoSample ? 2 * frame : frame);
    const int32_t r = StereoSample ? readSample<EightBit>(data, 2 * frame + 1) : l;
    if constexpr (Out == Output::Mono) {
      left[i] += gains.volume * l + (StereoSample ? gains.volume * r : 0);
    } else if constexpr (Out == Output::Centre) {
      left[i] += gains.volume * l;
      right[i] += gains.volume * r;
    } else {
      // Off centre, both sides of a stereo sample are panned alike.
      left[i] += gains.left * l + (StereoSample ? gains.left * r : 0);
      right[i] += gains.right * l + (StereoSample ? gains.right * r : 0);
    }
    position += step;
  }
}

using SpanFunction = void (*)(const uint8_t*, uint32_t&, uint32_t, uint32_t, int32_t*, int32_t*,
                              Gains);

template <bool EightBit, bool StereoSample>
constexpr SpanFunction spanFor(Output out) {
  return out == Output::Mono     ? &addSpan<EightBit, StereoSample, Output::Mono>
         : out == Output::Centre ? &addSpan<EightBit, StereoSample, Output::Centre>
                                 : &addSpan<EightBit, StereoSample, Output::Panned>;
}

SpanFunction spanFor(bool eightBit, bool stereoSample, Output out) {
  if (eightBit) return stereoSample ? spanFor<true, true>(out) : spanFor<true, false>(out);
  return stereoSample ? spanFor<false, true>(out) : spanFor<false, false>(out);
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
  const auto volume = static_cast<int32_t>(m_effectiveVolume.load());
  const uint32_t pan = m_pan;
  const bool loop = m_loop;
  const int32_t doubled = 2 * volume;
  const int32_t right = doubled * static_cast<int32_t>(pan) >> 8;
  const Gains gains{volume, doubled - right, right};
  const Output out = !target.stereo() ? Output::Mono
                     : pan == kCentre ? Output::Centre
                                      : Output::Panned;
  const SpanFunction add = spanFor(m_eightBit, m_stereoSample, out);
  uint32_t i = 0;
  while (i < frames) {
    // A modulo, not one subtraction: a loop shorter than the step must still come round.
    if (loop && m_end != 0 && m_position >= m_end) m_position %= m_end;
    if (m_position >= m_end) {
      stop();
      return;
    }
    uint32_t span = framesUntil(m_end, m_position, m_step, frames - i);
    add(m_data, m_position, m_step, span, target.sfxLeft + i,
        target.stereo() ? target.sfxRight + i : nullptr, gains);
    i += span;
  }
}

}  // namespace sound
