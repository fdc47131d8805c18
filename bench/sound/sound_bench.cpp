// 60 s of a synthesised module at 44100 Hz, 16-bit stereo: this mixer (with effect voices on
// top) against libxmp (nearest neighbour) and libopenmpt (interpolation 1) on the same module.
// Counters: ns_per_frame and realtime (seconds of sound made per second of work).
#include <benchmark/benchmark.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/SoundFiles.h"
#include "platform/audio.h"
#include "sound/SoundModule.h"
#include "sound/SoundSample.h"
#include "sound/SoundSystem.h"

namespace {

using namespace sound_test;

constexpr uint32_t kRate = 44100;
constexpr size_t kSeconds = 60;
constexpr size_t kFrames = kRate * kSeconds;
// 2,646,000 frames at 1324 per buffer take 1999 buffers per pass in each loop below.
constexpr size_t kBufferFrames = 1324;  // one 30 ms device buffer

// A decaying tone with a touch of harmonics, as a tracker sample would hold.
Bytes instrument(size_t length, double cycles) {
  Bytes data(length);
  for (size_t i = 0; i < length; ++i) {
    double t = 2 * M_PI * cycles * double(i) / double(length);
    double v = (std::sin(t) + 0.3 * std::sin(3 * t)) * std::exp(-2.0 * double(i) / double(length));
    // The tone stays within about plus or minus 1.3 before scaling, so 90 times it fits a signed
    // byte, stored here as its raw bits.
    data[i] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(90 * v)));
  }
  return data;
}

// Eight samples, six patterns of notes every other row with the common effects.
Bytes makeModule(int tracks) {
  // Four tracks take the four-channel signature, any other count a name such as "32CH".
  ModBuilder builder(tracks, tracks == 4 ? "M.K." : std::to_string(tracks) + "CH");
  for (int n = 1; n <= 8; ++n) {
    size_t length = 4000 + 2000 * n;
    builder.sample(n, {instrument(length, 40.0 * n), static_cast<uint8_t>(n % 16), 64,
                       static_cast<uint16_t>(length / 8), static_cast<uint16_t>(length / 4)});
  }
  const uint16_t periods[] = {428, 381, 339, 320, 285, 254, 226, 214, 190, 170};
  const uint8_t effects[][2] = {{0x0, 0x37}, {0x4, 0x46}, {0xA, 0x02}, {0x1, 0x02},
                                {0x2, 0x02}, {0x0, 0x00}, {0xC, 0x30}, {0x6, 0x01}};
  for (int p = 0; p < 6; ++p) {
    for (int row = 0; row < 64; ++row) {
      for (int t = 0; t < tracks; ++t) {
        // k mixes pattern, row and track so neighbouring cells differ: pattern 0, row 0, track 1
        // gives k = 5, so effect 5, period 254 and sample 6.
        int k = p * 7 + row * 3 + t * 5;
        const uint8_t* effect = effects[k % 8];
        ModCell cell{0, 0, effect[0], effect[1]};
        // Notes go on every other row, alternating between neighbouring tracks; the other cells
        // carry only the effect.
        if ((row + t) % 2 == 0) {
          cell.sample = static_cast<uint8_t>(1 + k % 8);
          cell.period = periods[k % 10];
        }
        builder.cell(p, row, t, cell);
      }
    }
  }
  // Eight positions over the six patterns, with patterns 1 and 3 played twice.
  builder.orders({0, 1, 2, 3, 4, 5, 1, 3});
  return builder.build();
}

// One second of a tone.
Bytes makeEffectWav(uint32_t rate) {
  WavFields fields;
  fields.rate = rate;
  for (uint32_t i = 0; i < rate; ++i) {
    putLe16(fields.data, static_cast<uint16_t>(std::lround(12000 * std::sin(i * 0.05))));
  }
  return makeWav(fields);
}

// An iteration-invariant rate multiplies by iterations and divides by seconds; inverting kFrames *
// 1e-9 per iteration gives nanoseconds per frame, and kSeconds gives seconds of sound per second
// of work.
void report(benchmark::State& state) {
  state.counters["ns_per_frame"] = benchmark::Counter(
      kFrames * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["realtime"] =
      benchmark::Counter(double(kSeconds), benchmark::Counter::kIsIterationInvariantRate);
}

void ourMixer(benchmark::State& state) {
  const int tracks = static_cast<int>(state.range(0));
  const int voices = static_cast<int>(state.range(1));
  Bytes image = makeModule(tracks);
  Bytes wav = makeEffectWav(static_cast<uint32_t>(state.range(2)));
  // A manual backend leaves nothing pulling from a device, so sound is made only by the mix calls
  // below.
  platform::setWaveOutBackend(platform::WaveOutBackendKind::Manual);
  sound::SoundSystem system;
  system.init(kRate, 16, 1, 1, 128);
  sound::SoundModule module;
  module.load(image.data(), image.size(), false);
  module.loop = true;
  sound::SoundSample sample;
  sample.load(wav.data(), wav.size(), false);
  sample.loop = true;
  std::vector<uint8_t> buffer(kBufferFrames * 4);
  for (auto _ : state) {
    // Everything is stopped first, so each iteration starts the module and the effect voices from
    // the beginning.
    system.stopAllMusic();
    system.stopAllSfx();
    system.playMod(module, sound::kPlayAnyFreeChannel);
    for (int v = 0; v < voices; ++v) {
      // Spreads the voices across pan positions: voice 1 gets 37, voice 7 gets 259 % 256 = 3.
      sample.pan = static_cast<uint32_t>(v * 37 % 256);
      system.playSfx(sample, sound::kPlayAnyFreeChannel);
    }
    for (size_t done = 0; done < kFrames; done += kBufferFrames) {
      // The buffer is sized in bytes, four per 16-bit stereo frame.
      system.mix(buffer.data(), static_cast<uint32_t>(buffer.size()));
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  report(state);
}

void libxmp(benchmark::State& state) {
  Bytes image = makeModule(static_cast<int>(state.range(0)));
  xmp_context context = xmp_create_context();
  xmp_load_module_from_memory(context, image.data(), static_cast<long>(image.size()));
  std::vector<int16_t> buffer(kBufferFrames * 2);
  for (auto _ : state) {
    xmp_start_player(context, kRate, 0);
    xmp_set_player(context, XMP_PLAYER_MODE, XMP_MODE_PROTRACKER);
    xmp_set_player(context, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST);
    for (size_t done = 0; done < kFrames; done += kBufferFrames) {
      // libxmp takes the size in bytes, two per int16 element.
      xmp_play_buffer(context, buffer.data(), static_cast<int>(buffer.size() * 2), 0);
    }
    xmp_end_player(context);
    benchmark::DoNotOptimize(buffer.data());
  }
  xmp_release_module(context);
  xmp_free_context(context);
  report(state);
}

void libopenmpt(benchmark::State& state) {
  Bytes image = makeModule(static_cast<int>(state.range(0)));
  std::vector<int16_t> buffer(kBufferFrames * 2);
  for (auto _ : state) {
    // The module is created again each iteration, so its load counts toward the time, unlike the
    // other two, which load once outside the loop.
    openmpt_module* module = openmpt_module_create_from_memory2(
        image.data(), image.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // A repeat count of -1 makes it loop without end, so all 60 s are rendered.
    openmpt_module_set_repeat_count(module, -1);
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 1);
    for (size_t done = 0; done < kFrames; done += kBufferFrames) {
      openmpt_module_read_interleaved_stereo(module, kRate, kBufferFrames, buffer.data());
    }
    openmpt_module_destroy(module);
    benchmark::DoNotOptimize(buffer.data());
  }
  report(state);
}

}  // namespace

// (tracks, effect voices, effect rate): the game's case, then the worst the mixer allows. Effects
// at 22050 Hz step by half a frame; at 30000 Hz by an uneven fraction, which costs more.
BENCHMARK(ourMixer)
    ->Args({4, 0, 22050})
    ->Args({4, 6, 22050})
    ->Args({4, 6, 30000})
    ->Args({32, 0, 22050})
    ->Args({32, 64, 22050})
    ->Args({32, 64, 30000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(libxmp)->Args({4, 0})->Args({32, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(libopenmpt)->Args({4, 0})->Args({32, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
