#pragma once
// Amiga periods: the note table every module is tuned against, and the per-output-rate tables
// that turn a period into a playback step.
#include <cstdint>

namespace sound {

inline constexpr int kFinetunes = 16;
inline constexpr int kNotes = 84;                // C of octave 0 to B of octave 6
inline constexpr uint32_t kLargestPeriod = 1712;  // the tables' range is 0..kLargestPeriod

// Row = finetune as stored in a module (8..15 mean -8..-1 eighths of a semitone).
extern const uint16_t kPeriodTable[kFinetunes][kNotes];
extern const uint8_t kVibratoTable[32];

// The period of a note index (finetune x kNotes + column).
uint32_t periodOfNote(uint32_t noteIndex);

struct PeriodTables {
  // Frames of 8-bit sample data per output frame at each period, 20.12 fixed point.
  uint32_t step[kLargestPeriod + 1];
  // Column of finetune row 0 nearest to each period; ties take the lower column.
  uint16_t note[kLargestPeriod + 1];

  void build(uint32_t outputFrequency);

  // Periods beyond the tables (hostile cells, deep vibrato, low finetune rows) clamp to them.
  uint32_t stepAt(uint32_t period) const { return step[clampPeriod(period)]; }
  uint32_t noteAt(uint32_t period) const { return note[clampPeriod(period)]; }
  static uint32_t clampPeriod(uint32_t period) {
    return period > kLargestPeriod ? kLargestPeriod : period;
  }
};

}  // namespace sound
