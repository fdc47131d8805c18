/*
 * Turns parsed tune sections into a Module. A TuneReader walks the sections once: it synthesises
 * each [sample] from the [voice] sections that follow it and records the sample's number and base
 * period by name. It reads the [song] last, so steps in any pattern can name samples defined
 * anywhere in the file. Patterns are read only when the song's order names them, and they are
 * numbered by first appearance. Each problem is recorded in the Report, and reading carries on
 * with fallbacks.
 */
#include "sounds/TuneSource.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "sounds/Synth.h"
#include "sounds/VoiceRecipe.h"

namespace datagen {

namespace {

constexpr double kAmigaClock = 7159090.0;  // periods count half-cycles of this clock
constexpr int kMaxTrackVolume = 64;

// Looked up by name from steps: number is the 1-based slot in the module's sample list, and
// basePeriod is the period a step plays when it names no note.
struct NamedSample {
  int number;
  uint16_t basePeriod;
};

struct Step {
  ModCell cell;
  std::string sampleName;  // empty: keep the track's current sample
};

// Accepts exactly three characters: a letter C..B, then '-' or '#', then an octave 1..3;
// notePeriod turns octave and semitone 0..11 into the period. "B#2" gives semitone 12 and is
// refused, while "E#2" passes as semitone 5, the same as "F-2". Lower-case letters are not in the
// table.
std::optional<uint16_t> periodOf(const std::string& note) {
  static const std::map<char, int> kSemitones = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
  if (note.size() != 3) return std::nullopt;
  const auto letter = kSemitones.find(note[0]);
  if (letter == kSemitones.end() || (note[1] != '-' && note[1] != '#')) return std::nullopt;
  if (note[2] < '1' || note[2] > '3') return std::nullopt;
  const int semitone = letter->second + (note[1] == '#' ? 1 : 0);
  if (semitone > 11) return std::nullopt;
  return notePeriod(note[2] - '0', semitone);
}

// Only upper-case hex digits count; anything else gives -1, which effectOf treats as a refusal.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Effects the player plays as intended and the play time counts; others are refused.
std::optional<std::pair<uint8_t, uint8_t>> effectOf(const std::string& word) {
  // Exactly three upper-case hex digits: the command, then x and y, which form the parameter byte.
  // For example, "C20" gives command 0xC and param 0x20 = 32.
  if (word.size() != 3) return std::nullopt;
  const int command = hexDigit(word[0]);
  const int x = hexDigit(word[1]);
  const int y = hexDigit(word[2]);
  if (command < 0 || x < 0 || y < 0) return std::nullopt;
  const auto param = static_cast<uint8_t>(x << 4 | y);
  switch (command) {
    case 0x0:
    case 0x1:
    case 0x2:
    case 0x3:
    case 0x4:
    case 0xA:
    case 0xF:
      break;
    case 0xC:
      // The volume parameter is at most 64, so "C40" (64) passes and "C41" is refused.
      if (param > kMaxTrackVolume) return std::nullopt;
      break;
    case 0xD:
      // The parameter is read as two decimal digits naming a row: "D32" is row 32 and passes,
      // while "D0A" (y above 9) or any row of kModRows or more is refused.
      if (y > 9 || 10 * x + y >= sound::kModRows) return std::nullopt;
      break;
    case 0xE:
      // Of command E, only these four sub-commands are allowed.
      if (x != 0xA && x != 0xB && x != 0xC && x != 0xD) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  return std::make_pair(static_cast<uint8_t>(command), param);
}

// A lower-case letter first, then only lower-case letters and digits: "bass2" qualifies, but
// "2bass" and "Bass" do not, so note words such as "C-2" are never taken for sample names.
bool isSampleName(const std::string& word) {
  return !word.empty() && std::islower(static_cast<unsigned char>(word[0])) &&
         std::all_of(word.begin(), word.end(), [](char c) {
           return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
         });
}

class TuneReader {
 public:
  TuneReader(const std::string& file, Report& report) : m_file(file), m_report(report) {}

  // Samples are built as their sections are met, but patterns are only collected; readSong runs
  // after the loop, so steps can use samples defined further down. Only the first [song] is used,
  // and a second one falls to the failure branch.
  Module read(const std::vector<SourceSection>& sections) {
    const SourceSection* song = nullptr;
    std::vector<const SourceSection*> patterns;
    for (size_t i = 0; i < sections.size(); ++i) {
      const SourceSection& s = sections[i];
      if (s.kind == "song" && !song) {
        song = &s;
      } else if (s.kind == "sample" && s.args.size() == 1 && isSampleName(s.args[0])) {
        std::vector<const SourceSection*> voices;
        while (i + 1 < sections.size() && sections[i + 1].kind == "voice") voices.push_back(&sections[++i]);
        readSample(s, voices);
      } else if (s.kind == "pattern" && s.args.size() == 1) {
        patterns.push_back(&s);
      } else {
        fail(s.line, "expected one [song], [sample <name>] with its [voice]s, or [pattern <name>]");
      }
    }
    // Without a song, the module keeps its samples but has no patterns or order.
    if (!song) {
      m_report.fail(m_file, "[song]", "a tune has a [song] section");
      return m_module;
    }
    readSong(*song, patterns);
    return m_module;
  }

 private:
  void fail(int line, const std::string& rule) { m_report.fail(m_file, atLine(line), rule); }

  void readSample(const SourceSection& section, const std::vector<const SourceSection*>& voiceSections) {
    SectionReader in(section, m_file, m_report);
    const std::string& name = section.args[0];
    // A repeated name is reported, but the sample is still built and appended, and the later one
    // replaces the earlier in m_samples for every lookup.
    if (m_samples.contains(name)) fail(section.line, "sample \"" + name + "\" is defined twice");
    // Once kModSamples are held, the sample is dropped before synthesis, so later steps naming it
    // fail as unknown.
    if (m_module.samples.size() == size_t{sound::kModSamples}) {
      fail(section.line, "a module holds at most 31 samples");
      return;
    }
    const std::string base = in.text("base").value_or("C-2");
    const std::optional<uint16_t> basePeriod = periodOf(base);
    if (!basePeriod) in.fail("base", "is a note C-1 .. B-3");
    // The rate makes the base note play at the pitch it was synthesised at: rate = clock / (2 ×
    // period), so period 428 gives 7159090 / 856 ≈ 8363.4, rounded to 8363 Hz. A bad base still
    // uses 428, so synthesis can go on.
    const int rate = static_cast<int>(std::lround(kAmigaClock / (2 * basePeriod.value_or(428))));
    SoundShape shape = readShape(in);
    // Asked for here because readShape leaves length out; 0 keeps the sound until its last voice
    // fades.
    shape.length = in.number("length", 0, 0.01, 4);
    const auto volume = static_cast<uint8_t>(in.number("volume", kMaxTrackVolume, 0, kMaxTrackVolume));
    const auto loop = in.numbers("loop", 2, 2);
    if (loop) shape.fade = 0;  // a looped sample goes on sounding
    // Must follow every read of this section's keys, since only keys asked for by then count as
    // known.
    in.rejectUnknownKeys();
    if (voiceSections.empty()) fail(section.line, "sample \"" + name + "\" has no [voice]");

    std::vector<Voice> voices;
    for (const SourceSection* v : voiceSections) {
      SectionReader voiceIn(*v, m_file, m_report);
      voices.push_back(readVoice(voiceIn));
    }
    std::vector<float> samples = synthesise(voices, shape, rate);
    ModInstrument instrument{name, {}, volume, 0, 0};
    if (loop) {
      // Loop points on whole words, as the format stores them.
      const auto start = static_cast<size_t>((*loop)[0] * rate) & ~size_t{1};
      const auto end = static_cast<size_t>((*loop)[1] * rate) & ~size_t{1};
      // A loop that starts at 0, or spans two samples or fewer, or runs past the samples, is
      // refused, and the sample stays unlooped.
      if (start == 0 || end <= start + 2 || end > samples.size()) {
        in.fail("loop", "lies after the start and within the sample's length");
      } else {
        // crossfadeLoop returns samples only up to end, so anything after the loop is discarded.
        samples = crossfadeLoop(std::move(samples), start, end);
        instrument.loopStart = start;
        instrument.loopLength = end - start;
      }
    }
    for (float s : samples)
      instrument.data.push_back(static_cast<int8_t>(std::clamp<long>(std::lround(s * 127), -127, 127)));
    // The number is taken before push_back, so the first sample is 1, matching the 1-based sample
    // number in step cells.
    m_samples[name] = {static_cast<int>(m_module.samples.size()) + 1, basePeriod.value_or(428)};
    m_module.samples.push_back(std::move(instrument));
  }

  void readSong(const SourceSection& song, const std::vector<const SourceSection*>& patterns) {
    SectionReader in(song, m_file, m_report);
    m_module.title = in.text("title").value_or("");
    const std::vector<std::string> order = splitWords(in.text("order").value_or(""));
    const double restart = in.number("restart", 0, 0, size_t{sound::kModOrders} - 1);
    in.rejectUnknownKeys();
    if (order.empty() || order.size() > size_t{sound::kModOrders}) in.fail("order", "names 1 to 128 patterns");
    // restart is already within 0..127; here it must also lie below the order's length, so three
    // orders allow 0..2.
    if (restart >= static_cast<double>(std::max<size_t>(order.size(), 1))) in.fail("restart", "is an order position");
    m_module.restart = static_cast<uint8_t>(restart);

    std::map<std::string, const SourceSection*> byName;
    for (const SourceSection* p : patterns) {
      // emplace keeps the first of two patterns with the same name; the second is reported and
      // never read.
      if (!byName.emplace(p->args[0], p).second) fail(p->line, "pattern \"" + p->args[0] + "\" is defined twice");
    }
    std::map<std::string, uint8_t> numbers;
    for (const std::string& name : order) {
      const auto found = byName.find(name);
      if (found == byName.end()) {
        in.fail("order", "names pattern \"" + name + "\", which is not defined");
        continue;
      }
      // A pattern named several times in the order is read once, and each repeat reuses its
      // number: "order = a b a" gives patterns [a, b] and orders 0 1 0.
      if (!numbers.contains(name)) {
        numbers[name] = static_cast<uint8_t>(m_module.patterns.size());
        m_module.patterns.push_back(readPattern(*found->second));
      }
      // Orders beyond kModOrders have already been reported above and are dropped here.
      if (m_module.orders.size() < size_t{sound::kModOrders}) m_module.orders.push_back(numbers[name]);
    }
    for (const SourceSection* p : patterns) {
      if (!numbers.contains(p->args[0])) fail(p->line, "pattern \"" + p->args[0] + "\" is never played");
    }
  }

  // Steps are gathered per track across all the section's lines, so a track may be split over
  // several lines with the same key. The current sample and the last bar also carry across those
  // lines, but they start afresh in each pattern.
  ModPattern readPattern(const SourceSection& section) {
    ModPattern pattern{};
    std::map<int, std::vector<Step>> tracks;
    std::map<int, std::string> current;
    std::map<int, std::vector<Step>> lastBar;
    for (const SourceEntry& entry : section.entries) {
      // The key must be a single digit; a longer key becomes track 0 and is refused.
      const int track = entry.key.size() == 1 ? entry.key[0] - '0' : 0;
      if (track < 1 || track > kModTracks) {
        fail(entry.line, "a pattern line is \"<track 1..4> = steps\"");
        continue;
      }
      std::vector<Step>& steps = tracks[track];
      std::vector<Step> bar;
      // Only a non-empty bar replaces lastBar, so "| |" does not forget the previous bar; the end
      // of each line also closes a bar.
      auto closeBar = [&] {
        if (!bar.empty()) lastBar[track] = bar;
        bar.clear();
      };
      for (const std::string& word : splitWords(entry.value)) {
        if (word == "|") {
          closeBar();
        } else if (word == "%") {
          closeBar();
          // With no earlier bar, lastBar[track] is created empty, so nothing is inserted after the
          // failure.
          if (!lastBar.contains(track)) fail(entry.line, "\"%\" repeats a bar, but none came before");
          steps.insert(steps.end(), lastBar[track].begin(), lastBar[track].end());
        } else if (auto step = readStep(word, current[track], entry.line)) {
          steps.push_back(*step);
          bar.push_back(*step);
        }
      }
      closeBar();
    }
    for (const auto& [track, steps] : tracks) {
      // A track with too many or too few steps leaves its column as default cells; tracks that no
      // line mentions stay default too.
      if (steps.size() != sound::kModRows) {
        fail(section.line, "pattern \"" + section.args[0] + "\" track " + std::to_string(track) + " has " +
                               std::to_string(steps.size()) + " steps, not 64");
        continue;
      }
      // Tracks are numbered from 1 in the source and from 0 in the pattern.
      for (int row = 0; row < sound::kModRows; ++row) pattern[row][track - 1] = steps[row].cell;
    }
    return pattern;
  }

  // Splits "note:sample/effect". For example, "C#3:lead/A04" sets effect 0xA with param 0x04, note
  // "C#3" and sample "lead", which also becomes the track's current sample for later steps.
  std::optional<Step> readStep(const std::string& word, std::string& current, int line) {
    const auto slash = word.find('/');
    const std::string what = word.substr(0, slash);
    Step step;
    if (slash != std::string::npos) {
      const auto effect = effectOf(word.substr(slash + 1));
      if (!effect) {
        fail(line, "\"" + word + "\": the effect is not one this tune format allows");
        return std::nullopt;
      }
      step.cell.effect = effect->first;
      step.cell.param = effect->second;
    }
    // "." yields an empty cell that carries only the effect, if one was given.
    if (what == ".") return step;
    const auto colon = what.find(':');
    std::string note = what.substr(0, colon);
    std::string sample = colon == std::string::npos ? std::string() : what.substr(colon + 1);
    // A lone sample name plays that sample at its base period.
    if (colon == std::string::npos && isSampleName(what)) {
      sample = what;
      note.clear();
    }
    // The name becomes current before it is looked up, so an unknown name stays current, and later
    // steps that omit a sample report it again.
    if (!sample.empty()) current = sample;
    const auto found = m_samples.find(current);
    if (found == m_samples.end()) {
      fail(line, "\"" + word + "\": " + (current.empty() ? "no sample chosen yet" : "no sample \"" + current + "\""));
      return std::nullopt;
    }
    step.cell.sample = static_cast<uint8_t>(found->second.number);
    if (note.empty()) {
      step.cell.period = found->second.basePeriod;
      return step;
    }
    const auto period = periodOf(note);
    if (!period) {
      fail(line, "\"" + word + "\": a note is C-1 .. B-3");
      return std::nullopt;
    }
    step.cell.period = *period;
    return step;
  }

  const std::string& m_file;
  Report& m_report;
  Module m_module;
  std::map<std::string, NamedSample> m_samples;
};

}  // namespace

Module readTune(const std::string& text, const std::string& file, Report& report) {
  return TuneReader(file, report).read(parseSections(text, file, report));
}

}  // namespace datagen
