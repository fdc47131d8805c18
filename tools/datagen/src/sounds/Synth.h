// A small additive synthesiser: voices of notes, each note an oscillator under an envelope,
// each voice through its own filters, summed and normalised to a peak.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct SynthNote {
  std::vector<double> hz;  // several: a chord; empty: unpitched noise (white)
  double start = 0;        // seconds from the voice's start
  double hold = 0;         // seconds before the release begins
};

struct Voice {
  Wave wave = Wave::Sine;
  double duty = 0.5;  // square waves: the high part of each cycle
  std::vector<SynthNote> notes;
  double start = 0;  // seconds from the sound's start
  double attack = 0.002;
  double decay = 0;  // seconds to fall (exponentially) to the sustain level; 0: none
  double sustain = 1;
  double release = 0.01;
  double level = 1;
  double glide = 0;  // semitones every note bends over its hold time
  double vibratoHz = 0;
  double vibratoSemitones = 0;
  double lowpassFrom = 0;  // Hz; 0: no low-pass. The cutoff moves from..to over the voice.
  double lowpassTo = 0;
  double resonance = 0.707;
  double highpass = 0;  // Hz; 0: none
  uint32_t seed = 1;    // noise: the same recipe always gives the same sound

  // Seconds from the voice's start until its last note has faded.
  double end() const;
};

struct SoundShape {
  double peak = 0.9;    // the loudest sample after normalising, of full scale
  double fade = 0.004;  // seconds of linear fade at the end, so every sound ends in silence
  double length = 0;    // seconds; 0: until the last voice has faded
};

// Samples in -1..1 at `rate`; silence when no voice sounds.
std::vector<float> synthesise(const std::vector<Voice>& voices, const SoundShape& shape, int rate);

// Makes [loopStart, loopEnd) play on seamlessly into itself by blending its tail towards what
// precedes its start; returns the samples up to loopEnd.
std::vector<float> crossfadeLoop(std::vector<float> samples, size_t loopStart, size_t loopEnd);

}  // namespace datagen
