// A whole module rendered by this mixer and by libopenmpt (nearest-neighbour, no volume ramps),
// compared row by row: the loudness of each row relative to the whole render.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <vector>

#include "MixerSupport.h"
#include "support/SoundFiles.h"
#include "sound/SoundModule.h"

namespace {

using namespace sound;
using namespace sound_test;

constexpr int kRows = 24;
constexpr uint32_t kRate = 44100;
// A row at speed 6 and tempo 125: libopenmpt 6 x 882 frames; this player's ticks last a frame
// longer and each row has one more frame for reading it.
constexpr size_t kTheirRow = 6 * 882;
constexpr size_t kOurRow = 6 * 883 + 1;

std::vector<double> relativeRowLoudness(const std::vector<int16_t>& pcm, size_t rowFrames) {
  std::vector<double> rows;
  double total = 0;
  for (int r = 0; r < kRows; ++r) {
    double sum = 0;
    for (size_t i = r * rowFrames; i < (r + 1) * rowFrames; ++i) sum += double(pcm[i]) * pcm[i];
    rows.push_back(std::sqrt(sum / rowFrames));
    total += sum;
  }
  double overall = std::sqrt(total / (kRows * rowFrames));
  for (double& r : rows) r /= overall;
  return rows;
}

Bytes song() {
  ModBuilder builder(4);
  builder.sample(1, {squareWave(2000, 40), 0, 64, 0, 1000});
  builder.sample(2, {squareWave(1000, 16), 0, 32, 100, 400});
  builder.cell(0, 0, 0, {1, 428, 0, 0})
      .cell(0, 2, 1, {2, 214, 0, 0})
      .cell(0, 4, 0, {0, 0, 0xA, 0x08})
      .cell(0, 5, 0, {0, 0, 0xA, 0x08})
      .cell(0, 8, 0, {1, 320, 0xC, 0x10})
      .cell(0, 10, 1, {0, 0, 0xC, 0x00})
      .cell(0, 12, 2, {1, 570, 0, 0})
      .cell(0, 14, 3, {2, 190, 0xA, 0x20})
      .cell(0, 16, 0, {0, 0, 0xC, 0x40})
      .cell(0, 18, 2, {0, 0, 0xE, 0xC2})
      .cell(0, 20, 3, {2, 254, 0xC, 0x08})
      .cell(0, 22, 0, {1, 856, 0xC, 0x20});
  return builder.build();
}

class Render : public MixerFixture {};

TEST_F(Render, RowLoudnessFollowsLibopenmpt) {
  Bytes image = song();

  open(16, 0, kRate);
  SoundModule module;
  ASSERT_EQ(module.load(image.data(), image.size(), false), kSoundOk);
  ASSERT_EQ(system.playMod(module, 0), 0);
  std::vector<int16_t> ours(kRows * kOurRow);
  system.mix(reinterpret_cast<uint8_t*>(ours.data()), static_cast<uint32_t>(ours.size() * 2));

  int error = 0;
  openmpt_module* theirModule = openmpt_module_create_from_memory2(
      image.data(), image.size(), nullptr, nullptr, nullptr, nullptr, &error, nullptr, nullptr);
  ASSERT_NE(theirModule, nullptr);
  openmpt_module_set_render_param(theirModule, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 1);
  openmpt_module_set_render_param(theirModule, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH, 0);
  std::vector<int16_t> theirs(kRows * kTheirRow);
  size_t read = 0;
  while (read < theirs.size()) {
    size_t n = openmpt_module_read_mono(theirModule, kRate, theirs.size() - read, &theirs[read]);
    if (n == 0) break;
    read += n;
  }
  openmpt_module_destroy(theirModule);
  ASSERT_EQ(read, theirs.size());

  std::vector<double> a = relativeRowLoudness(ours, kOurRow);
  std::vector<double> b = relativeRowLoudness(theirs, kTheirRow);
  for (int r = 0; r < kRows; ++r) {
    // Ticks and rows fall a few frames apart, and slides step at slightly different moments.
    EXPECT_NEAR(a[r], b[r], 0.08 + 0.05 * b[r]) << "row " << r;
  }
}

}  // namespace
