// The whole path to the sound card: the sound library over the SDL wave-out backend, with SDL's
// "disk" driver writing what the device plays to a raw file, which is then checked for silence,
// length, level and pitch. SDL reads its driver settings whenever its audio starts, and the
// backend starts and quits it around each device, so the scopes below take effect here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "support/SoundFiles.h"
#include "support/WaveOutBackendScope.h"
#include "sound/SoundModule.h"
#include "sound/SoundSample.h"
#include "sound/SoundSystem.h"
#include "sound/WaveOutDevice.h"

namespace sdl_capture_test {

using namespace sound;
using namespace sound_test;

constexpr uint32_t kRate = 44100;
constexpr size_t kFrameBytes = 4;      // 16-bit stereo
constexpr size_t kQuietFrames = 2205;  // 50 ms of silence wanted on either side of a sound

struct Frame {
  int left;
  int right;
  bool silent() const { return left == 0 && right == 0; }
};

// What one sound left in the capture.
struct Capture {
  size_t leadingSilence = 0;   // frames before the first audible one
  size_t trailingSilence = 0;  // frames after the last audible one
  size_t audible = 0;          // audible frames between the two
  double frequency = 0;        // from the left side's sign changes over the audible frames
  int leftPeak = 0;
  int rightPeak = 0;
  bool sidesEqual = true;
};

Capture analyse(const std::vector<uint8_t>& raw) {
  std::vector<Frame> frames;
  for (size_t i = 0; i + kFrameBytes <= raw.size(); i += kFrameBytes) {
    frames.push_back({static_cast<int16_t>(raw[i] | raw[i + 1] << 8),
                      static_cast<int16_t>(raw[i + 2] | raw[i + 3] << 8)});
  }
  Capture c;
  size_t first = 0;
  while (first < frames.size() && frames[first].silent()) ++first;
  size_t end = frames.size();
  while (end > first && frames[end - 1].silent()) --end;
  c.leadingSilence = first;
  c.trailingSilence = frames.size() - end;
  int lastSign = 0;
  size_t signChanges = 0;
  for (size_t i = first; i < end; ++i) {
    const Frame& f = frames[i];
    if (f.silent()) continue;  // a gap the device filled while the mixer was late
    ++c.audible;
    c.leftPeak = std::max(c.leftPeak, std::abs(f.left));
    c.rightPeak = std::max(c.rightPeak, std::abs(f.right));
    c.sidesEqual = c.sidesEqual && f.left == f.right;
    int sign = (f.left > 0) - (f.left < 0);
    if (sign != 0 && lastSign != 0 && sign != lastSign) ++signChanges;
    if (sign != 0) lastSign = sign;
  }
  c.frequency = c.audible ? signChanges / 2.0 / (double(c.audible) / kRate) : 0;
  return c;
}

size_t fileSize(const std::string& path) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<size_t>(size);
}

// Opens the library on the disk driver, lets 50 ms of silence through, starts one sound, waits
// for it to end and for everything it mixed to reach the file, and returns what SDL wrote.
std::vector<uint8_t> captureSdlOutput(const std::function<int(SoundSystem&)>& play) {
  const std::string path =
      ::testing::TempDir() + "sdl_capture_" + std::to_string(getpid()) + ".raw";
  std::remove(path.c_str());
  WaveOutBackendScope sdl(platform::WaveOutBackendKind::Sdl);
  SdlAudioDriverScope driver("disk");
  EnvironmentScope file("SDL_DISKAUDIOFILE", path.c_str());
  std::vector<uint8_t> raw;
  {
    SoundSystem system;
    if (system.init(kRate, 16, 1, 1, 8) != kSoundOk) {
      ADD_FAILURE() << "SDL's disk audio driver did not open";
      return raw;
    }
    EXPECT_TRUE(eventually([&] { return fileSize(path) >= kQuietFrames * kFrameBytes; }));
    const int channel = play(system);
    EXPECT_GE(channel, 0);
    EXPECT_TRUE(eventually([&] { return !system.getChannel(channel)->isPlaying(); }));
    // Whatever was mixed is at most the device's ring plus SDL's own buffer ahead of the file.
    const auto& device = dynamic_cast<const WaveOutDevice&>(system.device());
    const size_t ahead = size_t{device.bufferCount()} * device.bufferBytes() + 8192 * kFrameBytes;
    const size_t target = fileSize(path) + ahead + kQuietFrames * kFrameBytes;
    EXPECT_TRUE(eventually([&] { return fileSize(path) >= target; }));
  }
  std::ifstream in(path, std::ios::binary);
  raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return raw;
}

// 150 ms of a 1000 Hz sine at 22050 Hz, 16-bit mono: 6614 frames at the output rate.
Bytes toneWav() {
  WavFields fields;
  fields.rate = 22050;
  for (int i = 0; i < 3307; ++i) {
    const double value = 12000 * std::sin(2 * M_PI * i / 22.05);
    putLe16(fields.data, static_cast<uint16_t>(std::lround(value)));
  }
  return makeWav(fields);
}

// A looped 32-byte square cycle at period 214 on the first track, four rows at speed 3, then a
// pattern break past the only order ends the song. 3579545 / 214 bytes a second, 32 a cycle.
Bytes squareModule() {
  ModBuilder builder(4);
  builder.sample(1, {squareWave(64, 32), 0, 64, 0, 32});
  builder.cell(0, 0, 0, {1, 214, 0, 0}).cell(0, 0, 1, {0, 0, 0xF, 3}).cell(0, 4, 1, {0, 0, 0xD, 0});
  return builder.build();
}

TEST(SdlCapture, SoundsReachTheDeviceWhole) {
  const Bytes wav = toneWav();
  SoundSample tone;
  ASSERT_EQ(tone.load(wav.data(), wav.size(), false), kSoundOk);
  const Bytes mod = squareModule();
  SoundModule song;
  ASSERT_EQ(song.load(mod.data(), mod.size(), false), kSoundOk);

  struct Case {
    const char* what;
    std::function<int(SoundSystem&)> play;
    size_t frames;  // audible frames expected, within 1%
    double frequency;
    int leftPeak;  // full volume; tracks alternate sides: the first is three quarters left
    int rightPeak;
  };
  const Case cases[] = {
      {"WAV", [&](SoundSystem& s) { return s.playSfx(tone, kPlayAnyFreeChannel); }, 6614, 1000,
       6000, 6000},
      {"MOD", [&](SoundSystem& s) { return s.playMod(song, kPlayAnyFreeChannel); },
       4 * 3 * kRate / 50, 3579545.0 / 214 / 32, 9600, 3200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Capture capture = analyse(captureSdlOutput(c.play));
    EXPECT_GE(capture.leadingSilence, kQuietFrames);
    EXPECT_GE(capture.trailingSilence, kQuietFrames);
    EXPECT_NEAR(double(capture.audible), double(c.frames), c.frames / 100.0);
    EXPECT_NEAR(capture.frequency, c.frequency, c.frequency / 100);
    EXPECT_NEAR(capture.leftPeak, c.leftPeak, 10);
    EXPECT_NEAR(capture.rightPeak, c.rightPeak, 10);
    EXPECT_EQ(capture.sidesEqual, c.leftPeak == c.rightPeak);
  }
}

}  // namespace sdl_capture_test
