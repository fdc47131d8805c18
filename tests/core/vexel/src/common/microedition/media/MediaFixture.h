#pragma once
// Players over a sound system whose wave-out hands nothing back unless told: the tests mix on
// their own thread, so every end of a sound happens where they choose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/io/DByteArrayInputStream.h"
#include "common/microedition/media/ChannelTable.h"
#include "common/microedition/media/DManager.h"
#include "common/microedition/media/DPlayer.h"
#include "common/microedition/media/MediaSound.h"
#include "support/SoundFiles.h"
#include "support/WaveOutBackendScope.h"
#include "sound/SoundChannel.h"
#include "sound/SoundSystem.h"
#include "support/ByteArrays.h"
#include "support/DebugCapture.h"

namespace media_test {

using sound_test::Bytes;
using tqm::lang::DPtr;
using tqm::media::DPlayer;

// The system properties ask for 16 music channels, so effect channels start at 16.
inline constexpr int kFirstSfxChannel = 16;
inline constexpr int kOutputRate = 44100;

inline DPtr<tqm::io::DInputStream> streamOf(const Bytes& bytes) {
  return new tqm::io::DByteArrayInputStream(bytesOf(std::string(bytes.begin(), bytes.end())));
}

// 16-bit mono at the output rate: one sample frame per output frame.
inline Bytes wavOf(size_t frames) {
  sound_test::WavFields fields;
  fields.rate = kOutputRate;
  fields.data.assign(frames * 2, 0x20);
  return sound_test::makeWav(fields);
}

// One note on track 0; with `endAfterFirstRow` the song ends after its first row (about 5300
// frames), else it runs for 64 rows (several seconds).
inline Bytes moduleOf(bool endAfterFirstRow) {
  sound_test::ModBuilder builder;
  builder.sample(1, {sound_test::squareWave(2000), 0, 64, 0, 1000});
  builder.cell(0, 0, 0, {1, 428, 0, 0});
  if (endAfterFirstRow) builder.cell(0, 1, 0, {0, 0, 0xD, 0});  // pattern break, last order
  return builder.build();
}

class MediaFixture : public ::testing::Test {
 protected:
  void TearDown() override { tqm::media::shutdownSoundSystem(); }

  static DPtr<DPlayer> wavPlayer(size_t frames) {
    return tqm::media::DManager::createPlayer(streamOf(wavOf(frames)), u"audio/x-wav");
  }
  static DPtr<DPlayer> modPlayer(bool endAfterFirstRow = false) {
    return tqm::media::DManager::createPlayer(streamOf(moduleOf(endAfterFirstRow)), u"audio/mod");
  }

  // Output frames mixed here, as the device's thread would under its lock.
  static void mixFrames(uint32_t frames) {
    sound::SoundSystem* system = tqm::media::soundSystem();
    std::vector<uint8_t> pcm(frames * 4);  // 16-bit stereo
    sound::SoundDeviceLock lock(system->device());
    system->mix(pcm.data(), static_cast<uint32_t>(pcm.size()));
  }

  // The first channel whose table slot holds `player`, or -1.
  static int channelOf(const DPtr<DPlayer>& player) {
    auto table = tqm::media::channelTable();
    for (int i = 0; table && i < table->length; ++i) {
      if (tqm::media::channelOwner(i) == player.get()) return i;
    }
    return -1;
  }

  static sound::SoundChannel& channel(int number) { return *tqm::media::mixerChannel(number); }

  WaveOutBackendScope backend{platform::WaveOutBackendKind::Manual};
  DebugCapture quiet;  // the exception lines of the error cases
};

}  // namespace media_test
