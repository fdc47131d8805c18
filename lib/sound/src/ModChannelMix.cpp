// Music channel mixing: the sequencer runs frame by frame, while the frames between two of its
// events are mixed track by track in one stretch.
#include <algorithm>

#include "sound/MixTarget.h"
#include "sound/ModChannel.h"
#include "sound/SoundSystem.h"

namespace sound {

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
  const auto volume = static_cast<int32_t>(track.effectiveVolume.load());
  const auto right = static_cast<int32_t>(static_cast<uint32_t>(volume) * track.pan.load() >> 8);
  const int32_t left = volume - right;
  const uint32_t loopEnd = sample.loopStart + sample.loopLength;
  uint32_t position = track.samplePos;
  const uint32_t step = track.step;
  int32_t* outLeft = target.musicLeft + first;
  int32_t* outRight = target.stereo() ? target.musicRight + first : nullptr;
  for (uint32_t i = 0; i < frames; ++i) {
    if (sample.loopLength != 0 && position >= loopEnd) {
      // A modulo, not one subtraction: a loop shorter than the step must still come round.
      position = sample.loopStart + (position - sample.loopStart) % sample.loopLength;
    }
    if (position >= sample.length) {
      // A one-shot sample stays at its end rather than running on until the position wraps.
      if (sample.loopLength == 0) break;
      position += step;
      continue;
    }
    const int32_t value = sample.data[position >> 12];
    if (outRight) {
      outLeft[i] += left * 2 * value;
      outRight[i] += right * 2 * value;
    } else {
      outLeft[i] += volume * value;
    }
    position += step;
  }
  track.samplePos = position;
}

}  // namespace sound
