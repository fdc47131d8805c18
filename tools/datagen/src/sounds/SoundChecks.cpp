/*
 * Checks the built "snd/" entries against the game's sound rules and estimates how long a module
 * plays. checkSounds walks kSoundNames and reports a sound stored under the other extension or
 * missing altogether. It hands each present sound to checkTune or checkEffect, which first have
 * the sound library load the bytes and then test format, rate, size and play time. It then sums
 * every "snd/" entry against the shared budget and flags names outside the list. modPlaySeconds
 * steps through the order table row by row, following speed, tempo, delay, jump and break commands
 * until the song ends, jumps back or repeats a row.
 */
#include "sounds/SoundChecks.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "sound/ModLayout.h"
#include "sound/SoundFormat.h"
#include "sound/SoundModule.h"
#include "sound/SoundSample.h"

namespace datagen {

namespace {

constexpr int kTracks = 4;
constexpr uint32_t kDefaultSpeed = 6;
constexpr uint32_t kDefaultTicksPerSecond = 50;  // tempo 125
constexpr uint32_t kTempoFromParam = 32;        // F with a larger parameter sets the tempo

// Little-endian: bytes 0x22 0x56 read as two bytes give 0x5622, which is 22050.
uint32_t le(const Bytes& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

void checkEffect(const std::string& entry, const Bytes& bytes, Report& report) {
  sound::SoundSample sample;
  // The size check guards the fixed WAV header offsets read below (format 20, channels 22, rate
  // 24, bits 34), which need 44 bytes.
  if (sample.load(bytes.data(), bytes.size(), false) != sound::kSoundOk || bytes.size() < 44) {
    report.fail(entry, "format", "the sound library does not load it as a WAV");
    return;
  }
  const uint32_t format = le(bytes, 20, 2);
  const uint32_t channels = le(bytes, 22, 2);
  const auto rate = static_cast<int>(le(bytes, 24, 4));
  const uint32_t bits = le(bytes, 34, 2);
  if (format != 1 || channels != 1 || (bits != 8 && bits != 16))
    report.fail(entry, "format", "an effect is 8- or 16-bit mono PCM");
  if (rate < kMinEffectRate || rate > kMaxEffectRate)
    report.fail(entry, "rate " + std::to_string(rate), "an effect plays at 11025..22050 Hz");
  if (bytes.size() > kMaxEffectBytes)
    report.fail(entry, std::to_string(bytes.size()) + " bytes", "an effect has at most 20000 bytes");
}

void checkTune(const std::string& entry, const Bytes& bytes, Report& report) {
  sound::SoundModule module;
  if (module.load(bytes.data(), bytes.size(), false) != sound::kSoundOk ||
      module.layout().tracks != kTracks || module.layout().fullSize != bytes.size()) {
    report.fail(entry, "format", "the sound library does not load it as a whole 4-track module");
    return;
  }
  if (bytes.size() > kMaxTuneBytes)
    report.fail(entry, std::to_string(bytes.size()) + " bytes", "a tune has at most 45000 bytes");
  const double played = modPlaySeconds(bytes);
  if (played < kMinTuneSeconds)
    report.fail(entry, "plays " + seconds(played), "a tune plays at least 30 s before it ends or loops");
}

}  // namespace

// Decides both the source extension in buildSounds and the entry extension here, so it must name
// exactly the module sounds of kSoundNames.
bool isTune(std::string_view name) {
  return name == "intro" || name == "game1" || name == "game2" || name == "game3";
}

double modPlaySeconds(const Bytes& bytes) {
  sound::ModLayout layout;
  if (!sound::readModLayout(bytes.data(), bytes.size(), &layout) || layout.tracks != kTracks) return -1;
  // Default speed 6 at 50 ticks per second gives 0.12 s per row.
  uint32_t speed = kDefaultSpeed;
  uint32_t ticksPerSecond = kDefaultTicksPerSecond;
  double total = 0;
  uint32_t order = 0;
  uint32_t row = 0;
  std::set<std::pair<uint32_t, uint32_t>> seen;
  // A row reached a second time means the song loops, so the count stops there; an order past the
  // song length ends it too.
  while (order < layout.songLength && seen.insert({order, row}).second) {
    const uint32_t pattern = layout.orders[order];
    if (pattern >= layout.patternCount) break;
    // Each row holds 4 tracks of 4 bytes, so row r of pattern p starts (p * kModRows + r) * 16
    // bytes after the pattern area begins.
    const uint8_t* cells = bytes.data() + sound::kModPatternsOffset +
                           (size_t{pattern} * sound::kModRows + row) * kTracks * 4;
    uint32_t delay = 0;
    uint32_t nextOrder = order;
    uint32_t nextRow = row + 1;
    bool jumped = false;
    for (int t = 0; t < kTracks; ++t) {
      const uint32_t command = cells[4 * t + 2] & 0x0F;
      const uint32_t param = cells[4 * t + 3];
      // Tempo to ticks: 125 gives 250 / 5 = 50 per second and 150 gives 60; integer division makes
      // 126 also give 50. F00 changes nothing.
      if (command == 0xF && param > kTempoFromParam) ticksPerSecond = param * 2 / 5;
      if (command == 0xF && param != 0 && param <= kTempoFromParam) speed = param;
      // Pattern delay EEx makes this row last 1 + x times as long.
      if (command == 0xE && param >> 4 == 0xE) delay = param & 0x0F;
      if (command == 0xB) {
        nextOrder = param;
        nextRow = 0;
        jumped = true;
        // A jump to this order or an earlier one counts as a loop and ends the count; a jump
        // forward carries on from row 0.
        if (param <= order) nextOrder = layout.songLength;  // back: the song starts over
      }
      if (command == 0xD && !jumped) {
        nextOrder = order + 1;
        // The break row is read as two decimal digits: 0x32 means row 32; a row past the pattern
        // falls back to 0. A break after a jump on an earlier track is ignored, but a jump on a
        // later track resets the row to 0.
        const uint32_t target = 10 * (param >> 4) + (param & 0x0F);
        nextRow = target < sound::kModRows ? target : 0;
        jumped = true;
      }
    }
    // Speed, tempo and delay set on this row already count for it: speed 6 with delay 2 at 50
    // ticks per second lasts 6 * 3 / 50 = 0.36 s.
    total += static_cast<double>(speed) * (1 + delay) / ticksPerSecond;
    if (!jumped && nextRow == sound::kModRows) {
      nextOrder = order + 1;
      nextRow = 0;
    }
    order = nextOrder;
    row = nextRow;
  }
  return total;
}

void checkSounds(const DataSet& data, Report& report) {
  size_t total = 0;
  // Both names go in, so a sound under the wrong extension is reported once as the wrong kind and
  // not again as an unknown name.
  std::set<std::string> named;  // either kind: a sound under the wrong kind is reported apart
  for (std::string_view name : kSoundNames) {
    const std::string base = "snd/" + std::string(name);
    const std::string wanted = base + (isTune(name) ? ".mod" : ".wav");
    const std::string other = base + (isTune(name) ? ".wav" : ".mod");
    named.insert(wanted);
    named.insert(other);
    if (data.find(other)) {
      report.fail(other, std::string(name),
                  isTune(name) ? "music is a module (.mod)" : "an effect is a WAV (.wav)");
    }
    const Bytes* bytes = data.find(wanted);
    if (!bytes) {
      report.fail(wanted, std::string(name), "missing: the game plays every one of its 19 sounds");
      continue;
    }
    if (isTune(name)) {
      checkTune(wanted, *bytes, report);
    } else {
      checkEffect(wanted, *bytes, report);
    }
  }
  for (const auto& [entry, bytes] : data.entries()) {
    if (!entry.starts_with("snd/")) continue;
    // Every "snd/" entry counts toward the budget, wrongly named ones included.
    total += bytes.size();
    if (!named.contains(entry)) report.fail(entry, "name", "not one of the game's sounds");
  }
  if (total > kSoundBudget) {
    report.fail("snd/", std::to_string(total) + " bytes",
                "all sounds together have at most 480000 bytes, so the cache never drops one");
  }
}

}  // namespace datagen
