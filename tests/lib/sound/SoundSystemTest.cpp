/*
 * Checks the mixer through MixerFixture's system: how many channels it makes, volume and pan,
 * positions, and what reaches the wave-out device. Music channels come first and effect channels
 * are numbered after them, so the first effect channel's index equals the music channel count.
 * LoadedSample and LoadedModule keep the image next to the object loaded from it, because both
 * load without a copy and point into that image.
 */
#include <gtest/gtest.h>

#include "MixerSupport.h"
#include "support/Patience.h"
#include "support/SoundFiles.h"
#include "sound/SoundModule.h"
#include "sound/SoundSample.h"

namespace {

using namespace sound;
using namespace sound_test;

struct LoadedSample {
  // Every 16-bit sample holds 0x1010 (two 0x10 bytes). It is loaded without a copy, so the image
  // in wav must stay alive with it.
  explicit LoadedSample(size_t frames = 100, uint32_t rate = 44100) {
    WavFields fields;
    fields.rate = rate;
    fields.data.assign(frames * 2, 0x10);
    wav = makeWav(fields);
    EXPECT_EQ(sample.load(wav.data(), wav.size(), false), kSoundOk);
  }
  Bytes wav;
  SoundSample sample;
};

struct LoadedModule {
  // The image is copied into bytes first, and the module then points into that copy.
  explicit LoadedModule(const Bytes& image) : bytes(image) {
    EXPECT_EQ(module.load(bytes.data(), bytes.size(), false), kSoundOk);
  }
  Bytes bytes;
  SoundModule module;
};

class SoundSystemTest : public MixerFixture {};

TEST_F(SoundSystemTest, ClampsChannelCountsAndNumbersEffectsAfterMusic) {
  struct Case {
    uint32_t music;
    uint32_t sfx;
    uint32_t expectedMusic;
    uint32_t expectedSfx;
  };
  // A music count of 0 rises to 1 and an effects count of 4 rises to 8. The upper limits are 64
  // and 128, and uint32_t(-1) is clamped like any large value.
  const Case cases[] = {{16, 32, 16, 32}, {0, 4, 1, 8}, {65, 200, 64, 128},
                        {uint32_t(-1), uint32_t(-1), 64, 128}};
  LoadedSample s;
  for (const Case& c : cases) {
    ASSERT_EQ(system.init(44100, 16, 1, c.music, c.sfx), kSoundOk);
    EXPECT_EQ(system.getMusicChannelCount(), c.expectedMusic);
    EXPECT_EQ(system.getSfxChannelCount(), c.expectedSfx);
    EXPECT_EQ(system.getMusicVolume(), 64u);
    // The first free effect channel is the one right after the music channels, e.g. 16 in the
    // first case.
    EXPECT_EQ(system.playSfx(s.sample, kPlayAnyFreeChannel), static_cast<int>(c.expectedMusic));
    EXPECT_TRUE(system.getChannel(static_cast<int>(c.expectedMusic))->isPlaying());
    EXPECT_FALSE(system.getChannel(0)->isPlaying());
    // The index music + sfx is one past the last channel, so it gives null, as -1 does.
    EXPECT_EQ(system.getChannel(static_cast<int>(c.expectedMusic + c.expectedSfx)), nullptr);
    EXPECT_EQ(system.getChannel(-1), nullptr);
    // A second init before shutdown is refused, and after shutdown no channel exists.
    EXPECT_EQ(system.init(44100, 16, 1, c.music, c.sfx), kSoundAlreadyOpen);
    system.shutdown();
    EXPECT_EQ(system.getChannel(0), nullptr);
  }
}

TEST_F(SoundSystemTest, WithoutAnOutputDeviceInitFailsAndNothingPlays) {
  // The SDL backend with its dummy driver has no output device, so init fails with
  // kSoundBadRequest. Then playSfx finds no channel, and pause and resume do nothing.
  WaveOutBackendScope sdl(platform::WaveOutBackendKind::Sdl);
  SdlAudioDriverScope dummy("dummy");
  EXPECT_EQ(system.init(44100, 16, 1, 4, 8), kSoundBadRequest);
  EXPECT_FALSE(system.isOpen());
  LoadedSample s;
  EXPECT_EQ(system.playSfx(s.sample, kPlayAnyFreeChannel), kSoundNoChannel);
  system.pauseDevice();
  system.resumeDevice();
}

TEST_F(SoundSystemTest, InstanceLimitAndExplicitChannels) {
  open(16, 1);
  LoadedSample limited;
  LoadedSample other;
  // With maxInstances 2, a third play of the same sample is refused while the first two play.
  limited.sample.maxInstances = 2;
  EXPECT_GE(system.playSfx(limited.sample, kPlayAnyFreeChannel), 0);
  EXPECT_GE(system.playSfx(limited.sample, kPlayAnyFreeChannel), 0);
  EXPECT_EQ(system.playSfx(limited.sample, kPlayAnyFreeChannel), kSoundNoChannel);
  // A limited sample takes the last free channel; others still find one.
  EXPECT_EQ(system.playSfx(other.sample, kPlayAnyFreeChannel), 4);
  // An explicit index counts from the first effect channel, so index 3 is channel 4 + 3. Index 8
  // is past the effect channels.
  EXPECT_EQ(system.playSfx(other.sample, 3), 4 + 3);
  EXPECT_EQ(system.playSfx(other.sample, 3), kSoundNoChannel);  // busy
  EXPECT_EQ(system.playSfx(other.sample, 8), kSoundNoChannel);  // out of range
  SoundSample empty;
  // A sample with nothing loaded gets no channel.
  EXPECT_EQ(system.playSfx(empty, kPlayAnyFreeChannel), kSoundNoChannel);
  system.stopAllSfx();
  EXPECT_EQ(system.playSfx(other.sample, 3), 4 + 3);
}

TEST_F(SoundSystemTest, VolumesFollowTheMasters) {
  open(16, 1);
  LoadedSample s;
  LoadedModule m(ModBuilder(4).build());
  SoundChannel* voice = system.getChannel(system.playSfx(s.sample, kPlayAnyFreeChannel));
  SoundChannel* music = system.getChannel(system.playMod(m.module, kPlayAnyFreeChannel));
  system.setMusicVolume(32);
  system.setSfxVolume(16);
  // With a channel volume of 64, the effective volume is the master: 32 for music and 16 for
  // effects.
  EXPECT_EQ(music->getEffectiveVolume(), 32);
  EXPECT_EQ(voice->getEffectiveVolume(), 16);
  music->setVolume(64);
  EXPECT_EQ(music->getEffectiveVolume(), 32);
  voice->setVolume(32);
  // The effect's volume 32 is scaled by master 16: 32 * 16 / 64 = 8. A volume out of range counts
  // as full, giving 16 again.
  EXPECT_EQ(voice->getEffectiveVolume(), 8);
  voice->setVolume(-3);  // out of range: full
  EXPECT_EQ(voice->getEffectiveVolume(), 16);
  // A master of 65 is clamped to 64, which also raises the voice back to 64.
  system.setSfxVolume(65);
  EXPECT_EQ(system.getSfxVolume(), 64u);
  EXPECT_EQ(voice->getEffectiveVolume(), 64);
}

TEST_F(SoundSystemTest, PanOfEffectsAndTrackSeparationOfMusic) {
  open(16, 1);
  LoadedSample s;
  LoadedModule m(ModBuilder(4).build());
  SoundChannel* voice = system.getChannel(system.playSfx(s.sample, kPlayAnyFreeChannel));
  auto* music = static_cast<ModChannel*>(system.getChannel(system.playMod(m.module, 0)));
  struct Case {
    int set;
    int stored;
  };
  // Pan is stored within 0..255, and values above or below that range are kept as 255.
  for (const Case& c : {Case{0, 0}, Case{255, 255}, Case{256, 255}, Case{-1, 255}}) {
    voice->setPan(c.set);
    EXPECT_EQ(voice->getPan(), c.stored) << c.set;
  }
  // Tracks alternate left and right: even tracks at 64, odd tracks at 192.
  EXPECT_EQ(music->track(0).pan, 64u);  // full separation
  EXPECT_EQ(music->track(1).pan, 192u);
  music->setPan(100);
  // A channel pan of 100 moves each track 38 toward the centre from its full-separation value.
  EXPECT_EQ(music->track(2).pan, 64u + 38);
  EXPECT_EQ(music->track(3).pan, 192u - 38);
  music->setPan(-5);
  EXPECT_EQ(music->getPan(), 255);
}

TEST_F(SoundSystemTest, EffectPositionAndLength) {
  open(16, 1);
  LoadedSample s(100);
  SoundChannel* voice = system.getChannel(system.playSfx(s.sample, kPlayAnyFreeChannel));
  EXPECT_EQ(voice->getLength(), 50);  // 16-bit mono positions count in pairs of frames
  mixFrames(20);
  // After 20 frames the position reads 10, because positions count pairs of frames.
  EXPECT_EQ(voice->getPosition(), 10);
  voice->setPosition(45);  // frame 90: ten frames left
  mixFrames(10);
  // The channel still reports playing right after its last frame has been mixed, and it stops only
  // on the next mix.
  EXPECT_TRUE(voice->isPlaying());
  mixFrames(1);
  EXPECT_FALSE(voice->isPlaying());
}

TEST_F(SoundSystemTest, ModuleChannelsAndTheirPositions) {
  open(16, 1);
  Bytes wide = ModBuilder(4).orders({0, 1}).build();
  // The 33CH tag loads, given enough zeroed pattern bytes for 33 tracks (2 * 33 * 256), but
  // playMod finds no channel for it.
  std::memcpy(&wide[1080], "33CH", 4);
  SoundModule tooWide;
  Bytes full(1084 + 2 * 33 * 256, 0);
  std::copy(wide.begin(), wide.begin() + 1084, full.begin());
  ASSERT_EQ(tooWide.load(full.data(), full.size(), false), kSoundOk);
  EXPECT_EQ(system.playMod(tooWide, kPlayAnyFreeChannel), kSoundNoChannel);

  LoadedModule m(ModBuilder(4).orders({0, 1, 0}).build());
  // Or-ing kPlayPaused into the channel index starts the module paused, on channel 2.
  EXPECT_EQ(system.playMod(m.module, 2 | kPlayPaused), 2);
  SoundChannel* music = system.getChannel(2);
  EXPECT_TRUE(music->isPaused());
  // The length is three orders of 64 rows each.
  EXPECT_EQ(music->getLength(), 3 * 64);
  music->setPosition(64 + 10);
  EXPECT_EQ(music->getPosition(), 64 + 10);
  music->setPosition(3 * 64);  // past the song: ignored
  music->setPosition(-1);
  EXPECT_EQ(music->getPosition(), 64 + 10);
  // A paused channel is still busy, so an explicit request for it is refused until stopAllMusic
  // frees it.
  EXPECT_EQ(system.playMod(m.module, 2), kSoundNoChannel);  // paused is not free
  system.stopAllMusic();
  EXPECT_EQ(system.playMod(m.module, kPlayAnyFreeChannel), 0);
}

// Through the device: six silent buffers go out first, then what the mixer made.
TEST_F(SoundSystemTest, MixedBuffersReachTheDevice) {
  open(16, 0);
  LoadedSample s(44100);
  system.playSfx(s.sample, kPlayAnyFreeChannel);
  std::vector<uint8_t> played;
  for (int i = 0; i < 6; ++i) {
    // The first six buffers handed back are the silence queued when the device opened.
    ASSERT_TRUE(platform::completeNextWaveOutBuffer(&played));
    EXPECT_EQ(played[0], 0);
  }
  // The mixing thread has to refill and requeue the returned buffers before the next one carries
  // mixed sound.
  ASSERT_TRUE(eventually([] { return platform::queuedWaveOutBuffers() >= 6; }));
  ASSERT_TRUE(platform::completeNextWaveOutBuffer(&played));
  EXPECT_EQ(played.size(), 2648u);
  // The first output value is 0x1010 times 64, shifted right by 7: 4112 * 64 >> 7 = 2056.
  EXPECT_EQ(static_cast<int16_t>(played[0] | played[1] << 8), 0x1010 * 64 >> 7);
  system.shutdown();  // the mixing thread reads the sample until then
}

}  // namespace
