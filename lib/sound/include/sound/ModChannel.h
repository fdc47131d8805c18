#pragma once
// A music channel: plays one MOD module. Its sequencer advances one output frame at a time;
// every track steps through 8-bit sample data in 20.12 fixed point.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sound/ModLayout.h"
#include "sound/SoundChannel.h"

namespace sound {

class SoundModule;
struct MixTarget;
struct PeriodTables;

inline constexpr uint32_t kMaxModTracks = 32;

class ModChannel : public SoundChannel {
 public:
  struct Sample {
    uint32_t length = 0;      // bytes << 12
    uint32_t loopStart = 0;   // bytes << 12
    uint32_t loopLength = 0;  // bytes << 12; 0: not looped
    uint32_t volume = 0;
    uint32_t finetune = 0;
    const int8_t* data = nullptr;  // null: empty
  };

  struct Track {
    uint32_t noteIndex = 0;  // finetune x notes + column
    uint32_t period = 0;
    uint32_t instrument = 0;  // 1..31; 0: none
    uint32_t step = 0;        // 20.12
    std::atomic<int32_t> volume{0};             // 0..64, more after a set-volume command
    std::atomic<uint32_t> effectiveVolume{0};   // volume x channel effective volume >> 6
    uint32_t command = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t param = 0;
    uint32_t samplePos = 0;  // 20.12 byte offset
    std::atomic<uint32_t> pan{128};
    int32_t volumeSlide = 0;
    uint32_t portaPeriod = 0;
    uint32_t portaTarget = 0;
    uint32_t portaSpeed = 0;
    uint32_t arpCounter = 0;
    uint32_t arpStep[3] = {};
    uint32_t vibratoPos = 0;
    uint32_t vibratoSpeed = 9;
    uint32_t vibratoDepth = 2;
    int32_t delayCounter = 0;
    uint32_t delayPeriod = 0;
    uint32_t cutCounter = 0;
    uint8_t loopState = 0;   // 0xF0 | remaining count while a pattern loop runs
    uint32_t loopStart = 0;  // row offset; wider than a byte, for modules of many tracks
    uint32_t offsetMemory = 0;  // 20.12 byte offset of the last sample offset command
  };

  void setVolume(int volume) override;
  void setPan(int separation) override;
  int getPosition() const override;
  void setPosition(int position) override;
  int getLength() const override;

  // Called with the device lock held.
  void play(const SoundModule& module, bool paused);
  // Runs the sequencer and adds up to `frames` frames into `target`; stops at a song's end.
  void mix(MixTarget& target, uint32_t frames);

  const Track& track(uint32_t index) const { return m_tracks[index]; }
  uint32_t tracks() const { return m_trackCount; }
  uint32_t order() const { return m_order; }
  uint32_t row() const { return m_trackCount ? m_rowOffset / m_trackCount : 0; }
  uint32_t tick() const { return m_tick; }
  uint32_t speed() const { return m_speed; }
  uint32_t tempo() const { return m_tempo; }
  uint32_t samplesPerTick() const { return m_samplesPerTick; }

 private:
  // One frame of the sequencer; false when the song ended and the channel stopped.
  bool advanceFrame(const PeriodTables& tables, uint32_t outputFrequency);
  void updateSamplesPerTick(uint32_t outputFrequency);
  void readRow(const PeriodTables& tables, uint32_t outputFrequency);
  void startRow(Track& track, const uint8_t* cell, const PeriodTables& tables,
                uint32_t outputFrequency);
  void runTick(Track& track, const PeriodTables& tables);
  void slideVolume(Track& track);
  void updateTrackVolume(Track& track);
  void jumpTo(uint32_t order, uint32_t rowOffset);
  void mixTrack(Track& track, MixTarget& target, uint32_t first, uint32_t frames);

  uint32_t m_rate = 44100;
  const uint8_t* m_module = nullptr;
  const uint8_t* m_patterns = nullptr;
  uint32_t m_trackCount = 0;
  uint32_t m_songLength = 0;
  uint32_t m_patternCount = 0;
  const uint8_t* m_orders = nullptr;

  uint32_t m_pattern = 0;
  uint32_t m_rowOffset = 0;
  uint32_t m_order = 0;
  uint32_t m_restart = 0;

  uint32_t m_samplesPerTick = 0;
  uint32_t m_sampleCounter = 0;
  uint32_t m_speed = 6;
  uint32_t m_tick = 6;
  uint32_t m_tempo = 50;

  Track m_tracks[kMaxModTracks];
  Sample m_samples[kModSamples + 1];

  static constexpr uint32_t kNoJump = 0xFFFFFF;
  uint32_t m_jumpOrder = kNoJump;
  uint32_t m_jumpRowOffset = 0;
  uint32_t m_patternDelay = 0;
};

}  // namespace sound
