/*
 * Serialises a Module into the bytes of a 4-track, 31-sample module file, and looks up note
 * periods in the player's table. writeMod rejects a module the layout cannot hold by throwing,
 * then fills a zeroed header of kModPatternsOffset bytes with the title, sample headers, song
 * length, restart, order table and tag. It then appends the packed pattern cells and ends with the
 * sample data. putText and putBe16 write into the fixed header in place, while patterns and
 * samples grow the buffer by push_back, so the header must be sized before anything is appended.
 */
#include "sounds/ModWriter.h"

#include <algorithm>
#include <stdexcept>

#include "sound/ModLayout.h"
#include "sound/PeriodTables.h"

namespace datagen {

namespace {

constexpr size_t kTitleBytes = 20;
constexpr size_t kSampleNameBytes = 22;
constexpr size_t kSampleHeaderBytes = 30;
constexpr size_t kSongLengthOffset = 950;
constexpr size_t kOrdersOffset = 952;
constexpr int kNotesPerOctave = 12;

// Copies at most `room` bytes; the rest of the field keeps the zeros the header was created with.
void putText(Bytes& out, size_t at, const std::string& text, size_t room) {
  std::copy_n(text.begin(), std::min(text.size(), room), out.begin() + static_cast<long>(at));
}

// Big-endian word: 1234 (0x04D2) becomes 0x04 then 0xD2; only the low 16 bits are kept.
void putBe16(Bytes& out, size_t at, size_t value) {
  out[at] = static_cast<uint8_t>(value >> 8);
  out[at + 1] = static_cast<uint8_t>(value);
}

}  // namespace

uint16_t notePeriod(int octave, int semitone) {
  // Row 0 of the table, indexed by octave times 12 plus semitone: octave 2, semitone 9 reads entry
  // 33.
  return sound::kPeriodTable[0][octave * kNotesPerOctave + semitone];
}

Bytes writeMod(const Module& module) {
  if (module.samples.size() > size_t{sound::kModSamples}) throw std::logic_error("more than 31 samples");
  if (module.orders.empty() || module.orders.size() > size_t{sound::kModOrders})
    throw std::logic_error("a song has 1 to 128 orders");
  for (uint8_t order : module.orders) {
    if (order >= module.patterns.size()) throw std::logic_error("an order names no pattern");
  }
  Bytes out(sound::kModPatternsOffset, 0);
  putText(out, 0, module.title, kTitleBytes);
  for (size_t n = 0; n < module.samples.size(); ++n) {
    const ModInstrument& s = module.samples[n];
    // Sample n's 30-byte header starts at 20 + 30n, so sample 0 is at 20 and sample 30 at 920,
    // ending at 950 where the song length goes.
    const size_t at = kTitleBytes + kSampleHeaderBytes * n;
    putText(out, at, s.name, kSampleNameBytes);
    // The length is in words, rounded up: 101 bytes gives 51 words, matching the zero pad byte
    // added after odd-sized data.
    putBe16(out, at + 22, (s.data.size() + 1) / 2);
    out[at + 25] = s.volume;
    // Loop fields are in words; an unlooped sample gets start 0 and length 1.
    putBe16(out, at + 26, s.loopLength ? s.loopStart / 2 : 0);
    putBe16(out, at + 28, s.loopLength ? s.loopLength / 2 : 1);  // 1 word: not looped
  }
  // Unused slots also need the one-word loop length; their other fields stay zero.
  for (size_t n = module.samples.size(); n < size_t{sound::kModSamples}; ++n)
    putBe16(out, kTitleBytes + kSampleHeaderBytes * n + 28, 1);
  // The order count fits a byte because it was checked to be at most 128.
  out[kSongLengthOffset] = static_cast<uint8_t>(module.orders.size());
  out[kSongLengthOffset + 1] = module.restart;
  std::copy(module.orders.begin(), module.orders.end(), out.begin() + kOrdersOffset);
  std::copy_n("M.K.", 4, out.begin() + sound::kModTagOffset);

  // The orders are known to be non-empty, so max_element is valid. Patterns 0 up to the highest
  // order number are stored, so a pattern above it is left out, and one below it is written even
  // if no order names it.
  const uint8_t stored = *std::max_element(module.orders.begin(), module.orders.end());
  for (size_t p = 0; p <= stored; ++p) {
    for (const ModRow& row : module.patterns[p]) {
      for (const ModCell& c : row) {
        // Each cell takes 4 bytes. For sample 17 (0x11) and period 428 (0x1AC) they are 0x11,
        // 0xAC, then 0x10 combined with the effect, then the parameter.
        out.push_back(static_cast<uint8_t>((c.sample & 0xF0) | (c.period >> 8)));
        out.push_back(static_cast<uint8_t>(c.period));
        out.push_back(static_cast<uint8_t>((c.sample & 0x0F) << 4 | (c.effect & 0x0F)));
        out.push_back(c.param);
      }
    }
  }
  for (const ModInstrument& s : module.samples) {
    // Signed values are stored as their bytes: -1 becomes 0xFF.
    for (int8_t v : s.data) out.push_back(static_cast<uint8_t>(v));
    if (s.data.size() & 1) out.push_back(0);
  }
  return out;
}

}  // namespace datagen
