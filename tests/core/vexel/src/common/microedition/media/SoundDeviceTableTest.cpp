/*
 * Exercises SoundDeviceTable's open, pause, resume and close on the sound system the players
 * share, and the volume setters and stopAllSounds that pass on to its mixer. Most tests keep the
 * fixture's manual wave-out backend, where completeNextWaveOutBuffer reports whether a buffer was
 * played back. Two tests swap in other backends within a scope: an SDL backend with a dummy
 * driver, which gives no output device, and a fast one whose own thread does the mixing.
 */
#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "common/microedition/media/SoundDeviceTable.h"
#include "sound/WaveOutDevice.h"
#include "support/Patience.h"

namespace media_test {
namespace {

using tqm::media::SoundDeviceTable;

class SoundDeviceTableTest : public MediaFixture {
 protected:
  static sound::WaveOutDevice& device() {
    // dynamic_cast to a reference throws std::bad_cast if the system's device is not a
    // WaveOutDevice.
    return dynamic_cast<sound::WaveOutDevice&>(tqm::media::soundSystem()->device());
  }
};

TEST_F(SoundDeviceTableTest, OpenPauseResumeClose) {
  // Any device name opens, and a second open with null also reports 1; both leave 16 music and 32
  // effect channels with both master volumes at 32.
  EXPECT_EQ(SoundDeviceTable.open(u"any device"), 1);
  ASSERT_TRUE(tqm::media::isSoundInitialized());
  EXPECT_EQ(SoundDeviceTable.open(nullptr), 1);
  EXPECT_EQ(tqm::media::channelTable()->length, 16 + 32);
  EXPECT_EQ(tqm::media::getSfxVolume(), 32);
  EXPECT_EQ(tqm::media::getMusicVolume(), 32);
  EXPECT_FALSE(device().isPaused());

  SoundDeviceTable.pause();
  EXPECT_TRUE(device().isPaused());
  // Paused, the device has no buffer to complete.
  EXPECT_FALSE(platform::completeNextWaveOutBuffer());  // nothing plays while paused
  SoundDeviceTable.resume();
  EXPECT_FALSE(device().isPaused());
  EXPECT_TRUE(platform::completeNextWaveOutBuffer());

  // Close tears the system down; the pause, resume and close that follow find nothing to act on.
  SoundDeviceTable.close();
  EXPECT_FALSE(tqm::media::isSoundInitialized());
  EXPECT_EQ(tqm::media::soundSystem(), nullptr);
  EXPECT_FALSE(tqm::media::channelTable());
  EXPECT_EQ(tqm::media::getSfxVolume(), 0);
  SoundDeviceTable.pause();  // closed: nothing to do
  SoundDeviceTable.resume();
  SoundDeviceTable.close();
}

TEST_F(SoundDeviceTableTest, NextPlayerAfterACloseStartsSoundAgain) {
  DPtr<DPlayer> before = wavPlayer(10000);
  before->start();
  SoundDeviceTable.close();
  EXPECT_FALSE(before->isPlaying());

  DPtr<DPlayer> after = wavPlayer(100);
  // Making a player after a close brings the sound system back up.
  EXPECT_TRUE(tqm::media::isSoundInitialized());
  EXPECT_EQ(after->start(), after);
  EXPECT_EQ(channelOf(after), kFirstSfxChannel);
}

TEST_F(SoundDeviceTableTest, VolumesAndStopAllForwardToTheMixer) {
  tqm::media::setSfxVolume(10);  // no sound system yet: nothing happens
  EXPECT_EQ(tqm::media::getSfxVolume(), 0);
  tqm::media::stopAllSounds();

  SoundDeviceTable.open(nullptr);
  tqm::media::setSfxVolume(100);
  // Both 100 and -1 read back as 64.
  tqm::media::setMusicVolume(-1);
  EXPECT_EQ(tqm::media::getSfxVolume(), 64);
  EXPECT_EQ(tqm::media::getMusicVolume(), 64);
  tqm::media::setMusicVolume(20);
  EXPECT_EQ(tqm::media::getMusicVolume(), 20);

  DPtr<DPlayer> effect = wavPlayer(10000);
  DPtr<DPlayer> music = modPlayer();
  effect->start();
  music->start();
  tqm::media::stopAllSounds();
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundDeviceTableTest, WithoutAnOutputDeviceEverythingRunsSilent) {
  {
    WaveOutBackendScope sdl(platform::WaveOutBackendKind::Sdl);
    SdlAudioDriverScope dummy("dummy");
    // The dummy driver gives no output device, so open reports 0 and sound stays uninitialized.
    EXPECT_EQ(SoundDeviceTable.open(nullptr), 0);
    EXPECT_FALSE(tqm::media::isSoundInitialized());
  }
  // Players neither fail nor try the device again, however many the game makes.
  DPtr<DPlayer> player = wavPlayer(100);
  ASSERT_TRUE(player);
  player->prefetch();
  // start returns null without retrying the device, and the player stays kPrefetched.
  EXPECT_FALSE(player->start());
  EXPECT_EQ(player->getState(), DPlayer::kPrefetched);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(tqm::media::isSoundInitialized());

  // The host's next open does try again.
  EXPECT_EQ(SoundDeviceTable.open(nullptr), 1);
  EXPECT_EQ(player->start(), player);
}

TEST_F(SoundDeviceTableTest, TheMixingThreadPlaysASoundToItsEnd) {
  // The fast backend mixes on its own thread, so eventually polls until the 4410-frame sound, a
  // tenth of a second, ends.
  WaveOutBackendScope fast(platform::WaveOutBackendKind::Fast);
  SoundDeviceTable.open(nullptr);
  DPtr<DPlayer> player = wavPlayer(4410);
  player->start();
  EXPECT_TRUE(eventually([&] { return !player->isPlaying(); }));
  EXPECT_EQ(player->getState(), DPlayer::kPrefetched);
}

}  // namespace
}  // namespace media_test
