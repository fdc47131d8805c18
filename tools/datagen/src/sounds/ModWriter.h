// 4-track modules in the 31-sample layout: title, sample headers, order table, "M.K." at 1080,
// the patterns, then signed 8-bit sample data. Lengths and loop points are big-endian words.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "DataSet.h"
#include "sound/ModLayout.h"

namespace datagen {

inline constexpr int kModTracks = 4;

struct ModInstrument {
  std::string name;           // at most 22 characters are kept
  std::vector<int8_t> data;   // padded to an even length when written
  uint8_t volume = 64;        // 0..64
  size_t loopStart = 0;       // bytes, even
  size_t loopLength = 0;      // bytes, even; 0: played once
};

struct ModCell {
  uint8_t sample = 0;   // 1..31; 0: keep the track's sample
  uint16_t period = 0;  // 0: no note
  uint8_t effect = 0;
  uint8_t param = 0;
};

using ModRow = std::array<ModCell, kModTracks>;
using ModPattern = std::array<ModRow, sound::kModRows>;

struct Module {
  std::string title;  // at most 20 characters are kept
  std::vector<ModInstrument> samples;  // numbered from 1
  std::vector<ModPattern> patterns;
  std::vector<uint8_t> orders;
  uint8_t restart = 0;  // the order a looping song goes on from
};

// A module with more than 31 samples or 128 orders, or an order naming a missing pattern, is a
// fault of its builder: std::logic_error.
Bytes writeMod(const Module& module);

// The period of a note: octave 1..3, semitone 0 (C) .. 11 (B), as the player's table has it.
uint16_t notePeriod(int octave, int semitone);

}  // namespace datagen
