/*
 * Reads synthesiser settings from one source section. SectionReader parses numbers and text for
 * each key a caller asks about, and it remembers the key so rejectUnknownKeys can then report
 * every key nobody asked for. readVoice and readShape are its callers here, and pitchHz turns note
 * names or plain numbers into Hz. Each bad value is recorded against its line and replaced by a
 * fallback, so reading continues.
 */
#include "sounds/VoiceRecipe.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace datagen {

namespace {

// The whole word must parse and be finite: "1.5" passes, but "1.5s", "inf" and "nan" do not.
// from_chars also refuses a leading '+' or space.
std::optional<double> parseNumber(const std::string& word) {
  double value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, error] = std::from_chars(word.data(), end, value);
  if (error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                            {"square", Wave::Square},
                                            {"saw", Wave::Saw},
                                            {"triangle", Wave::Triangle},
                                            {"noise", Wave::Noise}};

// "notes": steps of `beat` seconds; "C4:2" lasts two steps, "r" rests, "C4+E4+G4" is a chord.
bool readNotes(SectionReader& in, Voice& voice) {
  // Read before "notes", so beat and gate count as known even when notes is absent.
  const double beat = in.number("beat", 0.1, 0.001, 10);
  // gate scales how long each note is held, not the spacing: with beat 0.1 and gate 0.5, notes
  // start every 0.1 s and each holds for 0.05 s.
  const double gate = in.number("gate", 1, 0.01, 4);
  const std::optional<std::string> notes = in.text("notes");
  if (!notes) {
    // With no notes key, the voice gets a single unpitched note held for beat × gate; only a noise
    // wave may do without pitches.
    voice.notes.push_back({{}, 0, beat * gate});
    return voice.wave == Wave::Noise;
  }
  double at = 0;
  for (const std::string& word : splitWords(*notes)) {
    const auto colon = word.find(':');
    // For example, "C4:2 r E4" with beat 0.1 and gate 1 gives C4 at 0 held 0.2, a rest until 0.3,
    // then E4 at 0.3 held 0.1. Counts may be fractional but must be above 0.
    double steps = 1;
    if (colon != std::string::npos) {
      const auto count = parseNumber(word.substr(colon + 1));
      if (!count || *count <= 0) return false;
      steps = *count;
    }
    const std::string pitches = word.substr(0, colon);
    if (pitches != "r") {
      SynthNote note{{}, at, steps * beat * gate};
      // Splits on '+'. For "C4+E4", the first piece is "C4" (plus at 2, so from becomes 3); then
      // plus is clamped to 5, giving "E4", and from = 6 ends the loop. An empty piece, as in "C4+"
      // or ":2", fails the whole line.
      for (size_t from = 0; from <= pitches.size();) {
        const size_t plus = std::min(pitches.find('+', from), pitches.size());
        const auto hz = pitchHz(pitches.substr(from, plus - from));
        if (!hz) return false;
        note.hz.push_back(*hz);
        from = plus + 1;
      }
      voice.notes.push_back(std::move(note));
    }
    at += steps * beat;
  }
  // A line of only rests yields no notes and counts as bad.
  return !voice.notes.empty();
}

}  // namespace

// Marks the key known even when it is absent, so an optional key left out is not reported later.
const SourceEntry* SectionReader::take(const std::string& key) {
  m_known.insert(key);
  return m_section.find(key);
}

void SectionReader::fail(const std::string& key, const std::string& rule) {
  const SourceEntry* entry = m_section.find(key);
  // Points at the key's own line, or at the section's line when the key is absent.
  failAt(entry ? entry->line : m_section.line, "\"" + key + "\" " + rule);
}

void SectionReader::failAt(int line, const std::string& rule) {
  m_report.fail(m_file, atLine(line), rule);
}

std::optional<std::vector<double>> SectionReader::numbers(const std::string& key, size_t least,
                                                          size_t most) {
  const SourceEntry* entry = take(key);
  if (!entry) return std::nullopt;
  std::vector<double> values;
  for (const std::string& word : splitWords(entry->value)) {
    const auto value = parseNumber(word);
    if (!value) {
      fail(key, "takes numbers");
      return std::nullopt;
    }
    values.push_back(*value);
  }
  if (values.size() < least || values.size() > most) {
    fail(key, "takes " + std::to_string(least) + " to " + std::to_string(most) + " numbers");
    return std::nullopt;
  }
  return values;
}

double SectionReader::number(const std::string& key, double fallback, double low, double high) {
  const auto values = numbers(key, 1, 1);
  // A bad or out-of-range value is reported and then yields the fallback; both bounds are
  // inclusive.
  if (!values) return fallback;
  if (values->front() < low || values->front() > high) {
    std::ostringstream range;
    range << "lies within " << low << ".." << high;
    fail(key, range.str());
    return fallback;
  }
  return values->front();
}

std::optional<std::string> SectionReader::text(const std::string& key) {
  const SourceEntry* entry = take(key);
  if (!entry) return std::nullopt;
  return entry->value;
}

void SectionReader::rejectUnknownKeys() {
  for (const SourceEntry& entry : m_section.entries) {
    if (!m_known.contains(entry.key))
      failAt(entry.line, "unknown key \"" + entry.key + "\" in [" + m_section.kind + "]");
  }
}

std::optional<double> pitchHz(const std::string& word) {
  // Offsets from A in the same octave, so A4 is 440 Hz. "C4" is -9 semitones, and 440 × 2^(-9/12)
  // ≈ 261.6 Hz; "Bb2" is 2 - 1 - 24 = -23.
  static const std::map<char, int> kSemitones = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                                 {'G', -2}, {'A', 0},  {'B', 2}};
  if (word.empty()) return std::nullopt;
  const auto letter = kSemitones.find(word[0]);
  // Anything that does not start with a note letter must be a positive number of Hz.
  if (letter == kSemitones.end()) {
    const auto hz = parseNumber(word);
    if (!hz || *hz <= 0) return std::nullopt;
    return hz;
  }
  int semitone = letter->second;
  size_t i = 1;
  if (i < word.size() && (word[i] == '#' || word[i] == 'b')) semitone += word[i++] == '#' ? 1 : -1;
  // Exactly one octave digit 0..8 must follow, with nothing after it.
  if (i + 1 != word.size() || word[i] < '0' || word[i] > '8') return std::nullopt;
  const int octave = word[i] - '0';
  return 440.0 * std::exp2((semitone + 12 * (octave - 4)) / 12.0);
}

Voice readVoice(SectionReader& in) {
  Voice v;
  if (const auto wave = in.text("wave")) {
    const auto found = kWaves.find(*wave);
    if (found == kWaves.end()) {
      in.fail("wave", "is sine, square, saw, triangle or noise");
    } else {
      v.wave = found->second;
    }
  }
  v.duty = in.number("duty", 0.5, 0.05, 0.95);
  v.start = in.number("start", 0, 0, 60);
  v.attack = in.number("attack", 0.002, 0.0005, 10);
  v.decay = in.number("decay", 0, 0, 60);
  // Decay is read first because sustain's default depends on it: with a decay, the voice falls to
  // silence unless a sustain is given.
  v.sustain = in.number("sustain", v.decay > 0 ? 0 : 1, 0, 1);
  v.release = in.number("release", 0.01, 0.001, 10);
  v.level = in.number("level", 1, 0, 4);
  v.glide = in.number("glide", 0, -48, 48);
  v.resonance = in.number("resonance", 0.707, 0.5, 8);
  v.highpass = in.number("highpass", 0, 0, 20000);
  v.seed = static_cast<uint32_t>(in.number("seed", 1, 0, 1e9));
  if (const auto vibrato = in.numbers("vibrato", 2, 2)) {
    v.vibratoHz = (*vibrato)[0];
    v.vibratoSemitones = (*vibrato)[1];
  }
  // One number gives a fixed cutoff, since front and back are then the same value.
  if (const auto lowpass = in.numbers("lowpass", 1, 2)) {
    v.lowpassFrom = lowpass->front();
    v.lowpassTo = lowpass->back();
    if (v.lowpassFrom <= 0 || v.lowpassTo <= 0) in.fail("lowpass", "is above 0 Hz");
  }
  if (!readNotes(in, v)) in.fail("notes", "lists pitches (\"C4\", \"C#4:2\", \"440\", \"r\", \"C4+E4\"); a pitched wave needs them");
  // Comes last, after readNotes has asked for beat, gate and notes.
  in.rejectUnknownKeys();
  return v;
}

SoundShape readShape(SectionReader& in) {
  SoundShape shape;
  // Length is not read here; callers that want it ask for it before their own rejectUnknownKeys.
  shape.peak = in.number("peak", shape.peak, 0.05, 1);
  shape.fade = in.number("fade", shape.fade, 0, 1);
  return shape;
}

}  // namespace datagen
