/*
 * Renders sound voices into a normalised float buffer, and crossfades loops. synthesise sizes the
 * mix from the shape's length or the latest voice end, then renders each voice's notes into its
 * own buffer through renderNote. renderNote drives one Oscillator per pitch under the
 * attack-decay-release envelope, with glide and vibrato. Each voice then runs through a swept
 * LowPass and a HighPass before being added at its level. The mix has its DC removed, is scaled so
 * its loudest sample equals the shape's peak, and fades to zero over the fade time. crossfadeLoop,
 * separately, blends a loop's end into the samples before its start.
 */
#include "sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datagen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDecayRate = 5;  // e-folds over the decay time: -43 dB at its end
constexpr double kDcCutoff = 20;  // Hz

// Softens the jump of a square or saw wave within one sample of it (band-limited step).
double polyBlep(double phase, double increment) {
  // Just after a wrap, t runs from 0 to 1 and the correction goes from -1 to 0; just before a
  // wrap, it goes from 0 up to 1, smoothing the step from both sides.
  if (phase < increment) {
    const double t = phase / increment;
    return t + t - t * t - 1;
  }
  if (phase > 1 - increment) {
    const double t = (phase - 1) / increment;
    return t * t + t + t + 1;
  }
  return 0;
}

class Oscillator {
 public:
  Oscillator(Wave wave, double duty, uint32_t seed) : m_wave(wave), m_duty(duty), m_noise(seed) {}

  // One sample at `increment` cycles per sample; a noise with a pitch holds each value a cycle.
  double next(double increment) {
    double value = 0;
    switch (m_wave) {
      case Wave::Sine:
        value = std::sin(kTwoPi * m_phase);
        break;
      case Wave::Square: {
        // The rising edge at phase 0 and the falling edge at the duty point each get their own
        // correction.
        value = m_phase < m_duty ? 1 : -1;
        value += polyBlep(m_phase, increment);
        value -= polyBlep(std::fmod(m_phase + 1 - m_duty, 1.0), increment);
        // A square of duty d averages 2d - 1: duty 0.25 would sit at -0.5, so 0.5 is added back.
        value -= 2 * m_duty - 1;  // no offset whatever the duty
        break;
      }
      case Wave::Saw:
        // The ramp runs from -1 to 1 over a cycle, with its reset smoothed.
        value = 2 * m_phase - 1 - polyBlep(m_phase, increment);
        break;
      case Wave::Triangle:
        // Phase 0 gives -1, phase 0.5 gives 1, and phase 1 returns to -1.
        value = m_phase < 0.5 ? 4 * m_phase - 1 : 3 - 4 * m_phase;
        break;
      case Wave::Noise:
        // A new value is drawn when the phase wraps or, with no pitch, on every sample, which
        // gives white noise.
        if (increment <= 0 || m_phase + increment >= 1) m_held = random();
        value = m_held;
        break;
    }
    m_phase += increment;
    // Keeps the phase in [0, 1) whatever the increment.
    m_phase -= std::floor(m_phase);
    return value;
  }

 private:
  double random() {
    // The top 24 bits of a linear congruential step, divided by 2^23 and shifted down by 1, give a
    // value in [-1, 1).
    m_noise = m_noise * 1664525u + 1013904223u;
    return static_cast<double>(m_noise >> 8) / (1u << 23) - 1;
  }

  Wave m_wave;
  double m_duty;
  uint32_t m_noise;
  double m_phase = 0;
  double m_held = 0;
};

// Attack, decay towards the sustain level, then a release that reaches 0 exactly at its end.
double envelope(const Voice& v, double t, double hold) {
  auto held = [&](double at) {
    // Linear rise over the attack; with zero attack this case never applies and the level starts
    // at 1.
    if (at < v.attack) return at / v.attack;
    if (v.decay <= 0) return v.sustain;
    return v.sustain + (1 - v.sustain) * std::exp(-kDecayRate * (at - v.attack) / v.decay);
  };
  if (t < hold) return held(t);
  const double after = t - hold;
  if (after >= v.release) return 0;
  // The release starts from whatever level the note had when released, and the linear factor
  // forces exactly 0 at its end.
  return held(hold) * std::exp(-kDecayRate * after / v.release) * (1 - after / v.release);
}

// Resonant two-pole low-pass; the cutoff may move every sample.
class LowPass {
 public:
  double next(double x, double cutoff, double q, int rate) {
    // The cutoff is capped at 0.45 of the rate (9922.5 Hz at 22050) to keep it below half the
    // rate.
    const double w = kTwoPi * std::min(cutoff, 0.45 * rate) / rate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    const double b1 = (1 - c) / a0;
    const double b0 = b1 / 2;
    const double a1 = -2 * c / a0;
    const double a2 = (1 - alpha) / a0;
    // The coefficients are recomputed each sample from the current cutoff, while the two past
    // inputs and outputs carry the filter's state.
    const double y = b0 * x + b1 * m_x1 + b0 * m_x2 - a1 * m_y1 - a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
  }

 private:
  double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

class HighPass {
 public:
  // One-pole pole radius: a 20 Hz cutoff at 22050 Hz gives about 0.9943.
  HighPass(double cutoff, int rate) : m_r(std::exp(-kTwoPi * cutoff / rate)) {}
  double next(double x) {
    m_y = m_r * (m_y + x - m_x);
    m_x = x;
    return m_y;
  }

 private:
  double m_r;
  double m_x = 0, m_y = 0;
};

void renderNote(const Voice& v, const SynthNote& note, int rate, std::vector<double>& out,
                size_t first) {
  const double length = note.hold + v.release;
  // A note lasts its hold plus the voice's release; samples beyond the buffer are dropped.
  const auto frames = static_cast<size_t>(length * rate);
  std::vector<Oscillator> oscillators;
  // There is at least one oscillator, so a note with no pitches still sounds at 0 Hz, which for
  // noise means a new value each sample.
  const size_t pitches = std::max<size_t>(note.hz.size(), 1);
  for (size_t i = 0; i < pitches; ++i)
    oscillators.emplace_back(v.wave, v.duty, v.seed + static_cast<uint32_t>(i) * 7919u);
  for (size_t n = 0; n < frames && first + n < out.size(); ++n) {
    const double t = static_cast<double>(n) / rate;
    // The glide is reached linearly over the hold and then held; the 1e-9 floor avoids dividing by
    // a zero hold.
    double bend = v.glide * std::min(t / std::max(note.hold, 1e-9), 1.0);
    bend += v.vibratoSemitones * std::sin(kTwoPi * v.vibratoHz * t);
    // Semitones to frequency ratio: a bend of 12 doubles the pitch.
    const double ratio = std::exp2(bend / 12);
    double sum = 0;
    for (size_t i = 0; i < pitches; ++i) {
      const double hz = i < note.hz.size() ? note.hz[i] * ratio : 0;
      sum += oscillators[i].next(hz / rate);
    }
    // Dividing by the root of the pitch count keeps chords in range: four pitches are halved.
    out[first + n] += sum / std::sqrt(static_cast<double>(pitches)) * envelope(v, t, note.hold);
  }
}

}  // namespace

double Voice::end() const {
  double last = 0;
  // The note start is relative to the voice, so the voice start is added once at the end.
  for (const SynthNote& n : notes) last = std::max(last, n.start + n.hold + release);
  return start + last;
}

std::vector<float> synthesise(const std::vector<Voice>& voices, const SoundShape& shape,
                              int rate) {
  double seconds = shape.length;
  // A length of zero or less means the sound lasts until the last voice has finished releasing.
  if (seconds <= 0) {
    for (const Voice& v : voices) seconds = std::max(seconds, v.end());
  }
  const auto frames = static_cast<size_t>(std::ceil(seconds * rate));
  std::vector<double> mix(frames, 0.0);
  for (const Voice& v : voices) {
    const auto first = static_cast<size_t>(v.start * rate);
    // A voice starting after the sound's end is skipped.
    if (first >= frames) continue;
    std::vector<double> own(frames - first, 0.0);
    for (const SynthNote& note : v.notes)
      renderNote(v, note, rate, own, static_cast<size_t>(note.start * rate));
    LowPass low;
    HighPass high(v.highpass, rate);
    for (size_t n = 0; n < own.size(); ++n) {
      double x = own[n];
      if (v.lowpassFrom > 0) {
        // Sweep position from 0 to 1 over the voice's span, held at 1 after its end.
        const double at = std::min(static_cast<double>(n) / rate / std::max(v.end() - v.start, 1e-9), 1.0);
        // Exponential sweep: from 4000 to 500 Hz, halfway through gives 4000 * 0.125^0.5, about
        // 1414 Hz.
        const double cutoff = v.lowpassFrom * std::pow(v.lowpassTo / v.lowpassFrom, at);
        x = low.next(x, cutoff, v.resonance, rate);
      }
      if (v.highpass > 0) x = high.next(x);
      mix[first + n] += x * v.level;
    }
  }

  // DC is removed before peaks are measured, so the gain is set on what is actually output.
  HighPass dc(kDcCutoff, rate);
  double loudest = 0;
  for (double& x : mix) {
    x = dc.next(x);
    loudest = std::max(loudest, std::abs(x));
  }
  const auto fadeFrames = std::min(frames, static_cast<size_t>(shape.fade * rate));
  std::vector<float> out(frames);
  // A silent mix gets gain 0 rather than a division by zero.
  const double gain = loudest > 0 ? shape.peak / loudest : 0;
  for (size_t n = 0; n < frames; ++n) {
    double x = mix[n] * gain;
    const size_t left = frames - n;
    // With a fade of 100 frames, the last sample is scaled by 0 and the one 100 frames from the
    // end by 0.99.
    if (left <= fadeFrames) x *= static_cast<double>(left - 1) / fadeFrames;
    out[n] = static_cast<float>(x);
  }
  return out;
}

std::vector<float> crossfadeLoop(std::vector<float> samples, size_t loopStart, size_t loopEnd) {
  loopEnd = std::min(loopEnd, samples.size());
  // With loopStart 1000 and loopEnd 1600 the blend is 300: samples 1300 to 1599 move toward
  // samples 700 to 999, reaching 300/301 of them at the loop end. Jumping back to 1000 then
  // continues smoothly.
  const size_t blend = std::min(loopStart, (loopEnd - loopStart) / 2);
  for (size_t i = 0; i < blend; ++i) {
    const double t = static_cast<double>(i + 1) / (blend + 1);
    const size_t at = loopEnd - blend + i;
    samples[at] = static_cast<float>(samples[at] * (1 - t) + samples[loopStart - blend + i] * t);
  }
  // Everything after the loop end is dropped.
  samples.resize(loopEnd);
  return samples;
}

}  // namespace datagen
