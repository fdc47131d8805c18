/*
 * Plays one sound-effect sample into the effect accumulators. play records the sample's data,
 * format, rate, loop, pan and volume, then starts the voice. On the first mix after play, mix
 * derives the step from the playback and output rates. Each mix then turns the effective volume
 * and pan into per-side gains and picks the addSpan instantiation that matches bit depth, sample
 * channels, split and output channels. It adds frames until the end, wrapping when looping and
 * stopping otherwise. Positions are 24.8 frame indices, converted for callers through
 * positionShift.
 */
#include "sound/SfxVoice.h"

#include <algorithm>

#include "ResampledSpan.h"
#include "sound/MixTarget.h"
#include "sound/SoundDevice.h"
#include "sound/SoundSample.h"
#include "sound/SoundSystem.h"

namespace sound {

namespace {

// The pan at which a stereo sample on a stereo output plays its two sides unmixed.
constexpr uint32_t kCentre = 128;
// A step of 0 would never reach the end; one past 2^24 frames could overflow the position.
constexpr uint64_t kMinStep = 1;
constexpr uint64_t kMaxStep = 1u << 24;

template <bool EightBit>
int32_t readSample(const uint8_t* data, size_t index) {
  if constexpr (EightBit) {
    // 8-bit data is unsigned around 128 and is scaled to the 16-bit range, so byte 0 gives -32768
    // and 255 gives 32512; 16-bit data is little-endian.
    return (static_cast<int32_t>(data[index]) - 128) * 256;
  } else {
    const uint8_t* p = data + 2 * index;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
  }
}

// A sample's frames; positions are 24.8 frame indices. Unless split (a stereo sample played at
// the centre of a stereo output), both sides of a stereo sample are summed: off centre, or on a
// mono output, both take the same gain.
template <bool EightBit, bool StereoSample, bool Split>
struct SampleSource {
  static constexpr bool kSplit = Split;
  static constexpr uint32_t kFractionBits = 8;
  const uint8_t* data;

  int32_t left(size_t frame) const {
    if constexpr (!StereoSample) {
      return readSample<EightBit>(data, frame);
    } else if constexpr (Split) {
      return readSample<EightBit>(data, 2 * frame);
    } else {
      return readSample<EightBit>(data, 2 * frame) + readSample<EightBit>(data, 2 * frame + 1);
    }
  }
  int32_t right(size_t frame) const { return readSample<EightBit>(data, 2 * frame + 1); }
};

using SpanFunction = void (*)(const uint8_t*, uint32_t&, uint32_t, uint32_t, int32_t*, int32_t*,
                              int32_t, int32_t);

template <bool EightBit, bool StereoSample, bool Split, bool StereoOutput>
void addSpan(const uint8_t* data, uint32_t& position, uint32_t step, uint32_t frames, int32_t* left,
             int32_t* right, int32_t leftGain, int32_t rightGain) {
  addResampled<StereoOutput>(SampleSource<EightBit, StereoSample, Split>{data}, position, step,
                             frames, left, right, leftGain, rightGain);
}

// The format is chosen once per mix call, so the inner loop has no format branches. A split source
// is picked only when the output is stereo, so its right side always has a buffer.
template <bool EightBit>
SpanFunction spanFor(bool stereoSample, bool split, bool stereoOutput) {
  if (!stereoSample) {
    return stereoOutput ? &addSpan<EightBit, false, false, true>
                        : &addSpan<EightBit, false, false, false>;
  }
  if (split) return &addSpan<EightBit, true, true, true>;
  return stereoOutput ? &addSpan<EightBit, true, false, true>
                      : &addSpan<EightBit, true, false, false>;
}

}  // namespace

void SfxVoice::setVolume(int volume) {
  // Any out-of-range volume, negative ones included, becomes kMaxVolume rather than the nearest
  // bound.
  if (volume < 0 || volume > static_cast<int>(kMaxVolume)) volume = kMaxVolume;
  m_volume = static_cast<uint32_t>(volume);
  m_effectiveVolume = m_owner->getSfxVolume() * static_cast<uint32_t>(volume) >> 6;
}

void SfxVoice::setPan(int pan) {
  auto value = static_cast<uint32_t>(pan);
  // The cast makes negative pans large, so they also become 255.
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
  // Frame count in 24.8 fixed point, matching m_position.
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
    // The step is rate * 256 / output frequency, a 24.8 ratio: 22050 Hz on a 44100 Hz output gives
    // 128, half a frame per output frame.
    uint64_t step = (uint64_t{m_rate} << 16) / (uint64_t{target.outputFrequency} << 8);
    m_step = static_cast<uint32_t>(std::clamp(step, kMinStep, kMaxStep));
    m_recompute = false;
  }
  const auto volume = static_cast<int32_t>(m_effectiveVolume.load());
  const uint32_t pan = m_pan;
  const bool loop = m_loop;
  const bool stereo = target.stereo();
  // Stereo doubles each side, so that a centred voice is as loud as in mono.
  const int32_t doubled = 2 * volume;
  // Example: volume 64 at pan 128 in stereo gives doubled 128, right 64 and left 64; pan 255 gives
  // right 127 and left 1.
  const int32_t rightGain = doubled * static_cast<int32_t>(pan) >> 8;
  const int32_t leftGain = stereo ? doubled - rightGain : volume;
  const bool split = stereo && m_stereoSample && pan == kCentre;
  const SpanFunction add = m_eightBit ? spanFor<true>(m_stereoSample, split, stereo)
                                      : spanFor<false>(m_stereoSample, split, stereo);
  uint32_t i = 0;
  while (i < frames) {
    // A modulo, not one subtraction: a loop shorter than the step must still come round.
    if (loop && m_end != 0 && m_position >= m_end) m_position %= m_end;
    // A non-looping voice at its end, or an empty sample, stops itself.
    if (m_position >= m_end) {
      stop();
      return;
    }
    uint32_t span = framesUntil(m_end, m_position, m_step, frames - i);
    add(m_data, m_position, m_step, span, target.sfxLeft + i,
        stereo ? target.sfxRight + i : nullptr, leftGain, rightGain);
    i += span;
  }
}

}  // namespace sound
