#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/Patience.h"
#include "support/WaveOutBackendScope.h"
#include "sound/WaveOutDevice.h"

namespace {

using namespace sound;
using platform::WaveOutBackendKind;
using namespace std::chrono_literals;

// Stamps every buffer it fills with its running count.
struct Filler {
  std::atomic<int> fills{0};
  std::vector<uint8_t*> buffers;  // in fill order; written by the mixing thread before the count

  // Counts a fill only once it is stamped and recorded: a test that sees the count sees both.
  static void fill(void* user, uint8_t* buffer, uint32_t length) {
    auto* self = static_cast<Filler*>(user);
    const int n = self->fills + 1;
    std::fill(buffer, buffer + length, static_cast<uint8_t>(n));
    self->buffers.push_back(buffer);
    self->fills = n;
  }
  bool waitFor(int n) {
    return eventually([&] { return fills >= n; });
  }
};

TEST(WaveOutDevice, SizesItsRingFromTheLatencyAsked) {
  WaveOutBackendScope backend(WaveOutBackendKind::Manual);
  struct Case {
    SoundFormat format;
    uint32_t frames;
    uint32_t buffers;
    uint32_t bufferBytes;
  };
  const Case cases[] = {
      {{44100, kFormatSigned16, 2}, 7938, 6, 5296},  // 180 ms; 5292 bytes rounded up to 8
      {{11025, kFormatUnsigned8, 1}, 1984, 5, 336},  // 179 ms
      {{8000, kFormatSigned16, 1}, 800, 4, 480},     // 100 ms: at least 4
      {{22050, kFormatSigned16, 2}, 22050, 32, 2648},  // 1 s: at most 32
  };
  for (const Case& c : cases) {
    WaveOutDevice device;
    Filler filler;
    ASSERT_EQ(device.open(&c.format, c.frames, &Filler::fill, &filler), kSoundOk);
    EXPECT_EQ(device.bufferCount(), c.buffers) << c.format.rate;
    EXPECT_EQ(device.bufferBytes(), c.bufferBytes) << c.format.rate;
    EXPECT_EQ(platform::queuedWaveOutBuffers(), c.buffers);
    EXPECT_EQ(device.close(), kSoundOk);
  }
}

TEST(WaveOutDevice, RefusesBadRequests) {
  WaveOutBackendScope backend(WaveOutBackendKind::Manual);
  Filler filler;
  struct Case {
    SoundFormat format;
    const char* what;
  };
  const Case cases[] = {
      {{44100, 0x11, 1}, "8-bit signed"},   {{44100, 0x22, 1}, "16-bit unsigned"},
      {{44100, 0, 1}, "no flags"},          {{44100, kFormatSigned16, 0}, "no channels"},
      {{44100, kFormatSigned16, 3}, "3 channels"}, {{0, kFormatSigned16, 2}, "rate 0"},
      {{999, kFormatSigned16, 2}, "rate too low"}, {{192001, kFormatSigned16, 2}, "rate too high"},
  };
  for (const Case& c : cases) {
    WaveOutDevice device;
    EXPECT_EQ(device.open(&c.format, 1000, &Filler::fill, &filler), kSoundBadRequest) << c.what;
    EXPECT_FALSE(device.isOpen()) << c.what;
  }
  WaveOutDevice device;
  SoundFormat format{44100, kFormatSigned16, 2};
  EXPECT_EQ(device.open(nullptr, 1000, &Filler::fill, &filler), kSoundBadRequest);
  EXPECT_EQ(device.open(&format, 1000, nullptr, &filler), kSoundBadRequest);
  EXPECT_EQ(device.close(), kSoundNotOpen);
  ASSERT_EQ(device.open(&format, 1000, &Filler::fill, &filler), kSoundOk);
  EXPECT_EQ(device.open(&format, 1000, &Filler::fill, &filler), kSoundAlreadyOpen);
  EXPECT_EQ(device.close(), kSoundOk);
  EXPECT_EQ(device.close(), kSoundNotOpen);
}

TEST(WaveOutDevice, WithoutAnOutputDeviceOpenFailsAndLeavesNothingOpen) {
  WaveOutBackendScope backend(WaveOutBackendKind::Sdl);
  SdlAudioDriverScope driver("dummy");
  WaveOutDevice device;
  Filler filler;
  SoundFormat format{44100, kFormatSigned16, 2};
  EXPECT_EQ(device.open(&format, 7938, &Filler::fill, &filler), kSoundBadRequest);
  EXPECT_FALSE(device.isOpen());
  device.resume();  // nothing to resume
  EXPECT_EQ(filler.fills, 0);
}

class RunningDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundFormat format{8000, kFormatUnsigned8, 1};
    ASSERT_EQ(device.open(&format, 1440, &Filler::fill, &filler), kSoundOk);  // 6 buffers
    ASSERT_EQ(device.bufferCount(), 6u);
  }
  void TearDown() override { device.close(); }

  WaveOutBackendScope backend{WaveOutBackendKind::Manual};
  WaveOutDevice device;
  Filler filler;
};

TEST_F(RunningDevice, RefillsEachReturnedBufferAndQueuesItLast) {
  device.resume();
  std::vector<uint8_t> played;
  for (int i = 1; i <= 9; ++i) {
    ASSERT_TRUE(platform::completeNextWaveOutBuffer(&played));
    ASSERT_TRUE(filler.waitFor(i));
  }
  // The six silent buffers came back first; the three after them were the first refills.
  ASSERT_TRUE(platform::completeNextWaveOutBuffer(&played));
  EXPECT_EQ(played.front(), 4);  // fills 1..3 went out with buffers 7..9
  ASSERT_TRUE(filler.waitFor(10));
  // The mixing thread queues a buffer after filling it.
  EXPECT_TRUE(eventually([] { return platform::queuedWaveOutBuffers() == 6u; }));
  ASSERT_EQ(filler.buffers.size(), 10u);
  for (size_t i = 6; i < filler.buffers.size(); ++i) {
    EXPECT_EQ(filler.buffers[i], filler.buffers[i - 6]) << "ring position " << i;
  }
}

TEST_F(RunningDevice, FillsNothingWhilePaused) {
  device.resume();
  ASSERT_TRUE(platform::completeNextWaveOutBuffer());
  ASSERT_TRUE(filler.waitFor(1));
  device.pause();
  device.pause();
  EXPECT_FALSE(platform::completeNextWaveOutBuffer());
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(filler.fills, 1);
  device.resume();  // one resume undoes both pauses
  ASSERT_TRUE(platform::completeNextWaveOutBuffer());
  EXPECT_TRUE(filler.waitFor(2));
}

TEST(WaveOutDevice, ClosesEvenWhenBuffersComeBackAtOnce) {
  WaveOutBackendScope backend(WaveOutBackendKind::Fast);
  WaveOutDevice device;
  Filler filler;
  SoundFormat format{44100, kFormatSigned16, 2};
  // A mix far slower than the device hands buffers back, over the largest ring: returned buffers
  // never run out, and the mixing thread must still see the stop request among them.
  const FillFunction slowFill = [](void* user, uint8_t* buffer, uint32_t length) {
    std::this_thread::sleep_for(5ms);
    Filler::fill(user, buffer, length);
  };
  ASSERT_EQ(device.open(&format, 44100, slowFill, &filler), kSoundOk);
  ASSERT_EQ(device.bufferCount(), 32u);
  device.resume();
  ASSERT_TRUE(filler.waitFor(100));
  int closed = -1;
  ASSERT_TRUE(returns([&] { closed = device.close(); }));
  EXPECT_EQ(closed, kSoundOk);
  // A closed device can open again.
  EXPECT_EQ(device.open(&format, 7938, &Filler::fill, &filler), kSoundOk);
  EXPECT_EQ(device.close(), kSoundOk);
}

}  // namespace
