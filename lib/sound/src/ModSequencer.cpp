// The module sequencer: rows, ticks and effects of one music channel, one output frame at a time.
#include <algorithm>

#include "sound/ModChannel.h"
#include "sound/PeriodTables.h"

namespace sound {

namespace {

// Marks a note delay that has already fired, so runTick stops counting; it differs from -1, which
// means fire on this tick.
constexpr int32_t kDelayDone = 0xFFFFFF;
constexpr int32_t kLowestSlidePeriod = 13;
// The high nibble of a track's loopState flags a running pattern loop; the low nibble holds the
// repetitions left.
constexpr uint8_t kLoopActive = 0xF0;
// Stands in for each cell when readRow has no pattern data, so startRow sees no sample, no period
// and command 0 with parameter 0.
constexpr uint8_t kEmptyCell[4] = {};

enum Command : uint32_t {
  kArpeggio = 0x0,
  kPortaUp = 0x1,
  kPortaDown = 0x2,
  kTonePorta = 0x3,
  kVibrato = 0x4,
  kTonePortaSlide = 0x5,
  kVibratoSlide = 0x6,
  kSampleOffset = 0x9,
  kVolumeSlide = 0xA,
  kPositionJump = 0xB,
  kSetVolume = 0xC,
  kPatternBreak = 0xD,
  kExtended = 0xE,
  kSpeed = 0xF,
};

enum Extended : uint32_t {
  kPatternLoop = 0x6,
  kFineVolumeUp = 0xA,
  kFineVolumeDown = 0xB,
  kNoteCut = 0xC,
  kNoteDelay = 0xD,
  kPatternDelay = 0xE,
};

// Negative periods become 0 before PeriodTables::clampPeriod.
uint32_t toPeriod(int32_t period) {
  return PeriodTables::clampPeriod(static_cast<uint32_t>(std::max(period, 0)));
}

// The note `semitones` above `noteIndex`, kept within its finetune row.
uint32_t noteAbove(uint32_t noteIndex, uint32_t semitones) {
  // noteIndex packs the finetune row and the note as row * kNotes + column. An offset past the
  // last column stops at the last note rather than spilling into the next finetune row.
  uint32_t row = noteIndex / kNotes;
  uint32_t column = std::min<uint32_t>(noteIndex % kNotes + semitones, kNotes - 1);
  return row * kNotes + column;
}

}  // namespace

void ModChannel::updateSamplesPerTick(uint32_t outputFrequency) {
  // With the reference rate of 44100 this is outputFrequency / tempo frames.
  uint64_t ticksScale = (uint64_t{m_rate} << 8) / 44100 * m_tempo;
  // The frequency is shifted up by 16 and the result down by 8, which cancels the 8 bits in
  // ticksScale; the max with 1 avoids dividing by zero. Example: rate 44100, tempo 50 and output
  // 48000 give ticksScale 12800, then (48000 << 16) / 12800 = 245760, and >> 8 gives 960 frames.
  m_samplesPerTick = static_cast<uint32_t>(
      ((uint64_t{outputFrequency} << 16) / std::max<uint64_t>(ticksScale, 1)) >> 8);
}

// Advances the sequencer by one output frame. A frame where m_tick equals m_speed reads a row, or
// uses up one pattern-delay repeat, and restarts the tick count. Other frames count up to
// m_samplesPerTick and then step the tick and run each track's per-tick effect. That is skipped on
// the tick that reaches m_speed, because the next frame reads a row instead. Returns false only
// when a non-looping song ends, after stopping.
bool ModChannel::advanceFrame(const PeriodTables& tables, uint32_t outputFrequency) {
  if (m_recompute) {
    updateSamplesPerTick(outputFrequency);
    m_recompute = false;
  }
  if (m_tick == m_speed) {
    // A pattern delay repeats the tick cycle without reading a row, so the last row's effects keep
    // running through runTick.
    if (m_patternDelay != 0) {
      --m_patternDelay;
      m_tick = 0;
      return true;
    }
    readRow(tables, outputFrequency);
    // With no jump pending, the offset moves on one row of cells. Running off the pattern goes to
    // the next order, which wraps to m_restart when looping.
    if (m_jumpOrder == kNoJump) {
      m_rowOffset += m_trackCount;
      if (m_rowOffset >= m_trackCount * kModRows) {
        m_rowOffset = 0;
        if (++m_order >= m_songLength) {
          if (!m_loop) {
            stop();
            return false;
          }
          m_order = m_restart;
        }
        m_pattern = m_orders[m_order];
      }
    } else {
      // A jump target of m_songLength is how position jumps and pattern breaks end a non-looping
      // song.
      if (m_jumpOrder >= m_songLength) {
        stop();
        return false;
      }
      m_order = m_jumpOrder;
      m_pattern = m_orders[m_order];
      m_rowOffset = m_jumpRowOffset;
      m_jumpOrder = kNoJump;
    }
    m_tick = 0;
    return true;
  }
  if (m_sampleCounter < m_samplesPerTick) {
    ++m_sampleCounter;
    return true;
  }
  ++m_tick;
  m_sampleCounter = 0;
  if (m_tick != m_speed) {
    for (uint32_t t = 0; t < m_trackCount; ++t) runTick(m_tracks[t], tables);
  }
  return true;
}

void ModChannel::readRow(const PeriodTables& tables, uint32_t outputFrequency) {
  // Only a song of length 0 can name a pattern the file does not hold: its cells are empty.
  const uint8_t* row =
      m_pattern < m_patternCount
          ? m_patterns + (size_t{m_pattern} * kModRows * m_trackCount + m_rowOffset) * 4
          : nullptr;
  for (uint32_t t = 0; t < m_trackCount; ++t) {
    startRow(m_tracks[t], row ? row + 4 * t : kEmptyCell, tables, outputFrequency);
  }
}

// Only records the target; advanceFrame applies it once every track of the row has been read, so a
// later track's jump overrides an earlier one.
void ModChannel::jumpTo(uint32_t order, uint32_t rowOffset) {
  m_jumpOrder = order;
  m_jumpRowOffset = rowOffset;
}

void ModChannel::startRow(Track& track, const uint8_t* cell, const PeriodTables& tables,
                          uint32_t outputFrequency) {
  // A cell is four bytes. The sample number comes from the high nibbles of bytes 0 and 2, and the
  // 12-bit period from byte 0's low nibble and byte 1. The command is byte 2's low nibble and the
  // parameter is byte 3. Sample numbers above kModSamples count as none.
  uint32_t sampleNumber = (cell[0] & 0xF0u) | (cell[2] >> 4);
  if (sampleNumber > static_cast<uint32_t>(kModSamples)) sampleNumber = 0;
  const uint32_t cellPeriod = (cell[0] & 0x0Fu) << 8 | cell[1];
  track.command = cell[2] & 0x0Fu;
  track.param = cell[3];
  track.x = track.param >> 4;
  track.y = track.param & 0x0Fu;
  const uint32_t command = track.command;
  const uint32_t x = track.x;
  const uint32_t y = track.y;

  // A sample number alone, with no note, still resets the track volume to the sample's default.
  if (sampleNumber != 0) {
    track.instrument = sampleNumber;
    track.volume = static_cast<int32_t>(m_samples[sampleNumber].volume);
    updateTrackVolume(track);
  }
  const bool noteDelay = command == kExtended && x == kNoteDelay;
  // Tone portamento keeps the current period and only sets a target, and note delay holds the
  // period until runTick fires it; neither restarts the sample.
  if (cellPeriod != 0 && command != kTonePorta && command != kTonePortaSlide && !noteDelay) {
    // The cell's period snaps to the nearest note, then takes the sample's finetune.
    track.samplePos = 0;
    track.noteIndex = m_samples[track.instrument].finetune * kNotes + tables.noteAt(cellPeriod);
    track.period = periodOfNote(track.noteIndex);
  }
  // The step is recomputed from the period on every row, even without a new note, so a previous
  // row's vibrato or arpeggio offset is dropped.
  if (track.instrument != 0) track.step = tables.stepAt(track.period);

  switch (command) {
    case kArpeggio:
      // Arpeggio cycles three steps: the base note, x semitones up and y semitones up.
      if (track.param != 0) {
        track.arpStep[0] = track.step;
        track.arpStep[1] = tables.stepAt(periodOfNote(noteAbove(track.noteIndex, x)));
        track.arpStep[2] = tables.stepAt(periodOfNote(noteAbove(track.noteIndex, y)));
        track.arpCounter = 0;
      }
      break;
    case kPortaUp:
    case kPortaDown:
      track.portaPeriod = track.period;
      break;
    case kTonePorta:
      // With no note the previous target stays; if there never was one, the current note becomes
      // the target, so the slide stays put.
      if (cellPeriod != 0) {
        track.portaTarget =
            periodOfNote(m_samples[track.instrument].finetune * kNotes + tables.noteAt(cellPeriod));
      } else if (track.portaTarget == 0) {
        track.portaTarget = periodOfNote(track.noteIndex);
      }
      // A zero parameter keeps the previous speed.
      if (track.param != 0) track.portaSpeed = track.param;
      break;
    case kVibrato:
      if (track.param != 0) {
        track.vibratoPos = 0;
        track.vibratoSpeed = x;
        track.vibratoDepth = y;
      }
      break;
    case kTonePortaSlide:
    case kVibratoSlide:
    case kVolumeSlide:
      // The up nibble wins when both are set: param 0x3F slides +3 per tick, and 0x0F slides -15.
      track.volumeSlide = track.param == 0 ? 0
                          : x != 0         ? static_cast<int32_t>(x)
                                           : -static_cast<int32_t>(y);
      break;
    case kSampleOffset:
      // The offset is param * 256 bytes in 20.12 fixed point, and a zero parameter reuses the last
      // one; for example, param 0x10 starts at byte 4096.
      if (track.param != 0) track.offsetMemory = (track.param * 256) << 12;
      track.samplePos = track.offsetMemory;
      break;
    case kPositionJump:
      // Without looping, a jump back to or onto the current order ends the song instead of
      // repeating it.
      if (!m_loop && track.param <= m_order) {
        jumpTo(m_songLength, 0);  // the song ends
      } else {
        jumpTo(track.param, 0);
      }
      break;
    case kSetVolume:
      track.volume = static_cast<int32_t>(track.param);
      updateTrackVolume(track);
      break;
    case kPatternBreak: {
      uint32_t next = m_order + 1;
      // The row is decimal across the two nibbles: param 0x12 is row 12, not 18.
      uint32_t row = 10 * x + y;
      // A row past the pattern's end starts the next pattern from the top.
      uint32_t rowOffset = row < kModRows ? row * m_trackCount : 0;
      if (next < m_songLength) {
        jumpTo(next, rowOffset);
      } else if (m_loop) {
        jumpTo(m_restart, rowOffset);
      } else {
        m_jumpOrder = m_songLength;
      }
      break;
    }
    case kExtended:
      switch (x) {
        case kPatternLoop: {
          // loopStart holds a row offset, and y = 0 marks it unless a loop is running. The first
          // nonzero y stores y repetitions and jumps back. Later hits count down and jump until
          // the count reaches zero, so the section plays y + 1 times; with y = 2 it plays three
          // times.
          const bool active = (track.loopState & kLoopActive) != 0;
          if (y == 0) {
            if (!active) track.loopStart = m_rowOffset;
          } else if (!active) {
            track.loopState = static_cast<uint8_t>(kLoopActive | y);
            jumpTo(m_order, track.loopStart);
          } else {
            uint32_t count = (track.loopState & 0x0Fu) - 1;
            if (count == 0) {
              track.loopState = 0;
            } else {
              track.loopState = static_cast<uint8_t>(kLoopActive | count);
              jumpTo(m_order, track.loopStart);
            }
          }
          break;
        }
        case kFineVolumeUp:
          track.volume = std::min<int32_t>(track.volume + static_cast<int32_t>(y), kMaxVolume);
          updateTrackVolume(track);
          break;
        case kFineVolumeDown:
          track.volume = std::max<int32_t>(track.volume - static_cast<int32_t>(y), 0);
          updateTrackVolume(track);
          break;
        case kNoteCut:
          // runTick counts this down and zeroes only effectiveVolume, so the next volume update
          // from track.volume brings the sound back.
          track.cutCounter = y;
          break;
        case kNoteDelay:
          // Stored as y - 1 so that runTick fires when it sees -1. With y = 0 it fires on the
          // first tick after the row; with y = 3 it counts down over three ticks and fires on the
          // fourth.
          track.delayCounter = static_cast<int32_t>(y) - 1;
          track.delayPeriod = cellPeriod;
          break;
        case kPatternDelay:
          m_patternDelay = y;
          break;
        default:
          break;
      }
      break;
    case kSpeed:
      // Parameters above 32 set the tempo as param * 2 / 5, so 125 gives 50, the default. Values 1
      // to 32 set the ticks per row, and 0 is ignored.
      if (track.param > 32) {
        m_tempo = track.param * 2 / 5;
        updateSamplesPerTick(outputFrequency);
      } else if (track.param != 0) {
        m_speed = track.param;
      }
      break;
    default:
      break;
  }
}

void ModChannel::slideVolume(Track& track) {
  track.volume = std::clamp<int32_t>(track.volume + track.volumeSlide, 0, kMaxVolume);
  updateTrackVolume(track);
}

void ModChannel::runTick(Track& track, const PeriodTables& tables) {
  switch (track.command) {
    case kArpeggio:
      if (track.param != 0) {
        // Each tick moves on to the next of the three steps, starting after the base note that the
        // row played.
        track.arpCounter = (track.arpCounter + 1) % 3;
        track.step = track.arpStep[track.arpCounter];
      }
      break;
    case kPortaUp:
      // The period can drop no lower than kLowestSlidePeriod, and porta down raises it no higher
      // than kLargestPeriod.
      track.portaPeriod = static_cast<uint32_t>(
          std::max(static_cast<int32_t>(track.portaPeriod) - static_cast<int32_t>(track.param),
                   kLowestSlidePeriod));
      track.period = track.portaPeriod;
      track.step = tables.stepAt(track.period);
      break;
    case kPortaDown:
      track.portaPeriod = std::min(track.portaPeriod + track.param, kLargestPeriod);
      track.period = track.portaPeriod;
      track.step = tables.stepAt(track.period);
      break;
    case kTonePorta:
    case kTonePortaSlide:
      if (track.portaTarget != 0) {
        // Moves toward the target by at most portaSpeed without overshooting: period 400, target
        // 380 and speed 8 give 392, 384, 380.
        if (track.period > track.portaTarget) {
          track.period =
              track.period - std::min(track.portaSpeed, track.period - track.portaTarget);
        } else if (track.period < track.portaTarget) {
          track.period = std::min(track.period + track.portaSpeed, track.portaTarget);
        }
      }
      track.step = tables.stepAt(track.period);
      if (track.command == kTonePortaSlide) slideVolume(track);
      break;
    case kVibrato:
    case kVibratoSlide: {
      uint32_t i = track.vibratoPos;
      // The table holds 32 entries of a half wave, and positions 32 to 63 use it negated. Depth
      // scales the entry and the shift divides by 128. Only the step moves, so track.period keeps
      // the note's own value.
      int32_t delta = i < 32
                          ? static_cast<int32_t>(kVibratoTable[i] * track.vibratoDepth >> 7)
                          : -static_cast<int32_t>(kVibratoTable[i - 32] * track.vibratoDepth >> 7);
      track.step = tables.stepAt(toPeriod(static_cast<int32_t>(track.period) + delta));
      track.vibratoPos += track.vibratoSpeed;
      // The speed is one nibble, so a single subtraction of 64 keeps the position within 0 to 63.
      if (track.vibratoPos > 63) track.vibratoPos -= 64;
      if (track.command == kVibratoSlide) slideVolume(track);
      break;
    }
    case kVolumeSlide:
      slideVolume(track);
      break;
    case kExtended:
      if (track.x == kNoteCut) {
        if (track.cutCounter != 0) --track.cutCounter;
        if (track.cutCounter == 0) track.effectiveVolume = 0;
      } else if (track.x == kNoteDelay) {
        if (track.delayCounter == -1) {
          track.delayCounter = kDelayDone;
          track.period = PeriodTables::clampPeriod(track.delayPeriod);
          track.step = tables.stepAt(track.period);
        } else if (track.delayCounter != kDelayDone) {
          --track.delayCounter;
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace sound
