/*
 * Controls one music channel's settings: volume, stereo separation, song position, and starting a
 * module. play turns the parsed layout's sample headers into fixed-point sample descriptors that
 * point into the module image. It then resets the sequencer and per-track state, and applies
 * separation and volume before start. Volume flows from the owner's music volume into
 * m_effectiveVolume and then into each track, so updateTrackVolume must run after
 * m_effectiveVolume is set. A position is the order times kModRows plus the row.
 */
#include "sound/ModChannel.h"

#include "sound/SoundDevice.h"
#include "sound/SoundModule.h"
#include "sound/SoundSystem.h"

namespace sound {

// Negative inputs become huge once cast to unsigned, so they clamp to kMaxVolume as well. The
// owner's music volume scales the value and the shift by 6 divides by 64; for example, music
// volume 32 and volume 64 give 32.
void ModChannel::setVolume(int volume) {
  auto value = static_cast<uint32_t>(volume);
  if (value > kMaxVolume) value = kMaxVolume;
  m_volume = value;
  m_effectiveVolume = m_owner->getMusicVolume() * value >> 6;
  for (Track& track : m_tracks) updateTrackVolume(track);
}

void ModChannel::setPan(int separation) {
  // Out-of-range separation falls back to 255. Even tracks sit at 64 + inward and odd tracks at
  // 192 - inward. Separation 255 gives inward 0, so the pans are 64 and 192; separation 0 gives
  // inward 63, so the pans are 127 and 129.
  auto value = separation < 0 || separation > 255 ? 255u : static_cast<uint32_t>(separation);
  m_pan = value;
  // Tracks alternate sides, as on the machine the format comes from.
  uint32_t inward = (255 - value) >> 2;
  for (uint32_t t = 0; t < kMaxModTracks; ++t) m_tracks[t].pan = t % 2 ? 192 - inward : 64 + inward;
}

int ModChannel::getPosition() const {
  return static_cast<int>(m_order * kModRows + row());
}

void ModChannel::setPosition(int position) {
  auto value = static_cast<uint32_t>(position);
  // A position whose order lies at or past the song length is ignored, and so is a negative one,
  // which casts to a large unsigned value.
  if (value / kModRows >= m_songLength) return;
  SoundDeviceLock guard(m_owner->device());
  m_order = value / kModRows;
  m_pattern = m_orders[m_order];
  // m_rowOffset counts cells, not rows: it is the row times the track count, so row 5 of a 4-track
  // module is offset 20.
  m_rowOffset = (value % kModRows) * m_trackCount;
}

int ModChannel::getLength() const { return static_cast<int>(m_songLength * kModRows); }

void ModChannel::play(const SoundModule& module, bool paused) {
  const ModLayout& layout = module.layout();
  m_module = module.data();
  m_patterns = m_module + kModPatternsOffset;
  m_orders = m_module + kModOrdersOffset;
  m_trackCount = layout.tracks;
  m_songLength = layout.songLength;
  m_patternCount = layout.patternCount;
  m_samples[0] = {};
  for (int n = 1; n <= kModSamples; ++n) {
    const ModSampleHeader& header = layout.samples[n];
    Sample& sample = m_samples[n];
    if (header.lengthWords == 0) {
      sample = {};
      continue;
    }
    // Word counts << 13: byte counts in 20.12 fixed point.
    sample.length = header.lengthWords << 13;
    sample.loopStart = header.loopStartWords << 13;
    // A loop length of 0 or 1 word counts as no loop.
    sample.loopLength = header.loopLengthWords > 1 ? header.loopLengthWords << 13 : 0;
    sample.volume = header.volume;
    sample.finetune = header.finetune;
    sample.data = reinterpret_cast<const int8_t*>(m_module + layout.sampleOffsets[n]);
  }
  m_rate = module.rate;
  m_tempo = 50;
  m_recompute = true;
  m_sampleCounter = 0;
  m_speed = 6;
  m_tick = 6;  // the first frame reads row 0
  m_order = 0;
  m_pattern = m_orders[0];
  m_rowOffset = 0;
  m_restart = layout.restart;
  m_jumpOrder = kNoJump;
  m_patternDelay = 0;
  setPan(static_cast<int>(module.separation));
  for (Track& track : m_tracks) {
    track.instrument = 0;
    track.period = 0;
    track.vibratoPos = 0;
    track.offsetMemory = 0;
    track.loopState = 0;
    track.loopStart = 0;
  }
  m_loop = module.loop;
  setVolume(static_cast<int>(module.volume));
  start(paused);
}

void ModChannel::updateTrackVolume(Track& track) {
  track.effectiveVolume =
      static_cast<uint32_t>(track.volume.load()) * m_effectiveVolume.load() >> 6;
}

}  // namespace sound
