// Music channel mixing: the sequencer runs frame by frame, while the frames between two of its
// events are mixed track by track in one stretch.
#include <algorithm>

#include "ResampledSpan.h"
#include "sound/MixTarget.h"
#include "sound/ModChannel.h"
#include "sound/SoundSystem.h"

namespace sound {

namespace {

// 8-bit sample data; positions are 20.12 byte offsets.
struct TrackSource {
  static constexpr bool kSplit = false;
  static constexpr uint32_t kFractionBits = 12;
  const int8_t* data;
  int32_t left(size_t index) const { return data[index]; }
};

}  // namespace

void ModChannel::mix(MixTarget& target, uint32_t frames) {
  const PeriodTables& tables = m_owner->periodTables();
  uint32_t done = 0;
  while (done < frames && isPlaying()) {
    if (!advanceFrame(tables, target.outputFrequency)) return;
    // The frames that follow only count towards the next tick: nothing changes during them.
    uint32_t run = 1;
    if (m_tick != m_speed && m_sampleCounter < m_samplesPerTick) {
      uint32_t quiet = std::min(frames - done - 1, m_samplesPerTick - m_sampleCounter);
      run += quiet;
      m_sampleCounter += quiet;
    }
    for (uint32_t t = 0; t < m_trackCount; ++t) mixTrack(m_tracks[t], target, done, run);
    done += run;
  }
}

void ModChannel::mixTrack(Track& track, MixTarget& target, uint32_t first, uint32_t frames) {
  const Sample& sample = m_samples[track.instrument];
  if (!sample.data) return;
  const bool stereo = target.stereo();
  const auto volume = static_cast<int32_t>(track.effectiveVolume.load());
  const auto right = static_cast<int32_t>(static_cast<uint32_t>(volume) * track.pan.load() >> 8);
  // Stereo doubles each side, so that a centred track is as loud as in mono.
  const int32_t leftVolume = stereo ? 2 * (volume - right) : volume;
  const int32_t rightVolume = 2 * right;
  const bool looped = sample.loopLength != 0;
  const uint32_t loopEnd = sample.loopStart + sample.loopLength;
  const uint32_t playable = looped ? std::min(loopEnd, sample.length) : sample.length;
  uint32_t position = track.samplePos;
  const uint32_t step = track.step;
  int32_t* left = target.musicLeft + first;
  int32_t* rightOut = stereo ? target.musicRight + first : nullptr;
  uint32_t i = 0;
  while (i < frames) {
    if (looped && position >= loopEnd) {
      // A modulo, not one subtraction: a loop shorter than the step must still come round.
      position = sample.loopStart + (position - sample.loopStart) % sample.loopLength;
    }
    if (position >= sample.length) {
      // A one-shot sample stays at its end rather than running on until the position wraps;
      // a loop that ends past the data runs silently on to its end.
      if (!looped) break;
      position += step;
      ++i;
      continue;
    }
    uint32_t span = framesUntil(playable, position, step, frames - i);
    const TrackSource source{sample.data};
    if (stereo) {
      addResampled<true>(source, position, step, span, left + i, rightOut + i, leftVolume,
                         rightVolume);
    } else {
      addResampled<false>(source, position, step, span, left + i, nullptr, leftVolume, 0);
    }
    i += span;
  }
  track.samplePos = position;
}

}  // namespace sound
