/*
 * Tests DManager on top of MediaFixture: createPlayer needs a stream and an exact content type,
 * and the stopPlayersOf, startPlayersOf and closePlayersOf walks act on every mixer channel that
 * plays a copy of the given player's sound. The channel table keeps a started copy alive even when
 * the caller drops it. These walks must pause, resume or free those channels and leave another
 * sound's channel alone.
 */
#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "support/Thrown.h"

namespace media_test {
namespace {

namespace code = tqm::lang::DExceptionCode;
using tqm::media::DManager;

class DManagerTest : public MediaFixture {};

TEST_F(DManagerTest, CreatePlayerByExactContentType) {
  struct Case {
    const char16_t* type;
    bool made;
  };
  // Content types must match exactly, so different spelling, upper case and a trailing blank all
  // give no player.
  const Case cases[] = {{u"audio/x-wav", true}, {u"audio/mod", true},     {u"audio/wav", false},
                        {u"AUDIO/MOD", false},  {u"audio/x-wav ", false}, {u"", false}};
  for (const Case& c : cases) {
    DPtr<DPlayer> player = DManager::createPlayer(streamOf(wavOf(10)), c.type);
    EXPECT_EQ(static_cast<bool>(player), c.made);
    if (player) {
      EXPECT_TRUE(player->getContentType()->equals(c.type));
    }
  }
  // Creating players also sets up the sound system.
  EXPECT_TRUE(tqm::media::isSoundInitialized());
}

TEST_F(DManagerTest, CreatePlayerNeedsAStreamAndAType) {
  // A null stream and a null type fail in different ways: IllegalArgument for the stream, the
  // media code for the type.
  EXPECT_EQ(thrownBy([] { DManager::createPlayer(nullptr, u"audio/x-wav"); }),
            expectThrown(code::IllegalArgument, u"dmanager", 201));
  EXPECT_EQ(thrownBy([] { DManager::createPlayer(streamOf(wavOf(10)), nullptr); }),
            expectThrown(code::Media, u"dmanager", 204));
}

// Two copies of one sound, one of them held only by the channel table, and another sound that
// the walks must leave alone.
class PlayersOfTest : public MediaFixture {
 protected:
  void SetUp() override {
    sound->setLoopCount(-1);
    sound->start();
    copy = sound->start();
    // Each start of an already playing looping sound starts another copy on a new channel.
    sound->start();  // a second copy, dropped at once: the table keeps it
    other->setLoopCount(-1);
    other->start();
    ASSERT_EQ(playingSfxChannels(), 4);
  }

  static int playingSfxChannels() {
    int playing = 0;
    // Counts the playing channels from the first effects channel up to the first index that has no
    // mixer channel.
    for (int n = kFirstSfxChannel; tqm::media::mixerChannel(n); ++n)
      playing += channel(n).isPlaying();
    return playing;
  }

  DPtr<DPlayer> sound = wavPlayer(100);
  DPtr<DPlayer> copy;
  DPtr<DPlayer> other = wavPlayer(100);
};

TEST_F(PlayersOfTest, StopKeepsTheChannelsAndStartResumesThem) {
  const int soundChannel = channelOf(sound);
  const int copyChannel = channelOf(copy);
  // Any copy finds the whole group: its original and every copy are paused on their channels, and
  // the other sound keeps playing.
  DManager::stopPlayersOf(copy);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_TRUE(other->isPlaying());
  EXPECT_EQ(playingSfxChannels(), 1);
  EXPECT_TRUE(channel(soundChannel).isPaused());

  DManager::startPlayersOf(sound);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(copy->isPlaying());
  // Resuming uses the same channels the copies had before the stop.
  EXPECT_EQ(channelOf(sound), soundChannel);
  EXPECT_EQ(channelOf(copy), copyChannel);
  EXPECT_EQ(playingSfxChannels(), 4);
}

TEST_F(PlayersOfTest, CloseFreesTheChannels) {
  DManager::closePlayersOf(sound);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_EQ(channelOf(sound), -1);
  EXPECT_EQ(channelOf(copy), -1);
  EXPECT_EQ(playingSfxChannels(), 1);
  EXPECT_TRUE(other->isPlaying());
  // Checks the first three effects channels: each one is free except the one the other sound still
  // uses.
  for (int n = kFirstSfxChannel; n < kFirstSfxChannel + 3; ++n) {
    if (n != channelOf(other)) {
      EXPECT_TRUE(channel(n).isFree()) << n;
    }
  }
}

TEST_F(PlayersOfTest, StartLeavesPlayingAndEndedCopiesAlone) {
  // When every copy is already playing, starting them again adds no channels.
  DManager::startPlayersOf(sound);  // all playing: no further copies
  EXPECT_EQ(playingSfxChannels(), 4);

  sound->setLoopCount(1);
  copy->setLoopCount(1);
  DManager::stopPlayersOf(other);
  // With a loop count of 1, the held original and copy finish during these frames, while the copy
  // held only by the table keeps looping.
  mixFrames(200);  // the two held copies end; nobody has asked yet
  DManager::startPlayersOf(sound);
  // Ended copies are not restarted, so only the looping copy is still playing.
  EXPECT_EQ(playingSfxChannels(), 1);  // only the looping copy held by the table
}

TEST_F(PlayersOfTest, WalksIgnoreANullPlayerAndAMissingTable) {
  DManager::stopPlayersOf(nullptr);
  EXPECT_EQ(playingSfxChannels(), 4);
  // Once the channel table is released, the walks must return without failing.
  tqm::media::releaseChannelTable();
  DManager::closePlayersOf(sound);
  DManager::startPlayersOf(sound);
}

}  // namespace
}  // namespace media_test
