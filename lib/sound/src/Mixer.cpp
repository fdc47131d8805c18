// The mixer: every playing channel summed into the device's buffer, music and effects apart.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "sound/MixTarget.h"
#include "sound/SoundSystem.h"

namespace sound {

namespace {

// Effects are summed at 16-bit sample x volume; shifting by 7 makes two full-scale effects
// together full scale before the output's limit.
constexpr int kSfxShift = 7;

// Full volume lets music and effects together go past full scale, where a hard clamp would
// crackle. Up to the knee the mix passes unchanged (the default volume stays below it); beyond
// it the curve bends smoothly, with slope 1 at the knee, towards full scale and never reaches it.
constexpr int32_t kKnee = 24576;
constexpr int64_t kRoom = 32767 - kKnee;

int32_t limit(int32_t value) {
  const int64_t magnitude = value < 0 ? -int64_t{value} : value;
  if (magnitude <= kKnee) return value;
  const int64_t over = magnitude - kKnee;
  const auto held = static_cast<int32_t>(kKnee + kRoom * over / (over + kRoom));
  return value < 0 ? -held : held;
}

template <bool SixteenBit>
void putSample(uint8_t*& out, int32_t mixed) {
  const int32_t value = limit(mixed);
  if constexpr (SixteenBit) {
    auto bits = static_cast<uint16_t>(static_cast<int16_t>(value));
    *out++ = static_cast<uint8_t>(bits & 0xFF);
    *out++ = static_cast<uint8_t>(bits >> 8);
  } else {
    *out++ = static_cast<uint8_t>((value >> 8) + 128);
  }
}

template <bool SixteenBit, bool Stereo>
void writeFrames(uint8_t* out, const int32_t* accumulators, uint32_t stride, uint32_t frames) {
  const int32_t* musicLeft = accumulators;
  const int32_t* musicRight = musicLeft + stride;
  const int32_t* sfxLeft = musicRight + stride;
  const int32_t* sfxRight = sfxLeft + stride;
  for (uint32_t i = 0; i < frames; ++i) {
    putSample<SixteenBit>(out, musicLeft[i] + (sfxLeft[i] >> kSfxShift));
    if constexpr (Stereo) putSample<SixteenBit>(out, musicRight[i] + (sfxRight[i] >> kSfxShift));
  }
}

}  // namespace

void SoundSystem::writeOutput(uint8_t* buffer, uint32_t frames) const {
  const int32_t* accumulators = m_accumulators.get();
  if (m_sixteenBit) {
    (m_stereo ? writeFrames<true, true> : writeFrames<true, false>)(buffer, accumulators,
                                                                   kMixChunkFrames, frames);
  } else {
    (m_stereo ? writeFrames<false, true> : writeFrames<false, false>)(buffer, accumulators,
                                                                     kMixChunkFrames, frames);
  }
}

void SoundSystem::mix(uint8_t* buffer, uint32_t byteLength) {
  uint32_t musicCount = 0;
  for (uint32_t i = 0; i < m_musicChannelCount; ++i) {
    if (m_musicChannels[i].isPlaying()) m_activeMusic[musicCount++] = &m_musicChannels[i];
  }
  uint32_t sfxCount = 0;
  for (uint32_t i = 0; i < m_sfxChannelCount; ++i) {
    if (m_sfxChannels[i].isPlaying()) m_activeSfx[sfxCount++] = &m_sfxChannels[i];
  }
  const uint8_t silence = m_sixteenBit ? 0 : 0x80;
  if (musicCount == 0 && sfxCount == 0) {
    std::memset(buffer, silence, byteLength);
    return;
  }

  const uint32_t frameBytes = (m_sixteenBit ? 2u : 1u) * (m_stereo ? 2u : 1u);
  const uint32_t frames = byteLength / frameBytes;
  int32_t* accumulators = m_accumulators.get();
  MixTarget target{accumulators, m_stereo ? accumulators + kMixChunkFrames : nullptr,
                   accumulators + 2 * kMixChunkFrames,
                   m_stereo ? accumulators + 3 * kMixChunkFrames : nullptr, m_frequency};
  uint8_t* out = buffer;
  for (uint32_t done = 0; done < frames;) {
    const uint32_t chunk = std::min(frames - done, kMixChunkFrames);
    for (int32_t* side : {target.musicLeft, target.musicRight, target.sfxLeft, target.sfxRight}) {
      if (side) std::fill_n(side, chunk, 0);
    }
    for (uint32_t i = 0; i < musicCount; ++i) {
      if (m_activeMusic[i]->isPlaying()) m_activeMusic[i]->mix(target, chunk);
    }
    for (uint32_t i = 0; i < sfxCount; ++i) {
      if (m_activeSfx[i]->isPlaying()) m_activeSfx[i]->mix(target, chunk);
    }
    writeOutput(out, chunk);
    out += chunk * frameBytes;
    done += chunk;
  }
  std::memset(out, silence, byteLength - frames * frameBytes);
}

}  // namespace sound
