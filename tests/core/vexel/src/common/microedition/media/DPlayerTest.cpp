/*
 * Drives players made by DManager through their states, channels, copies and settings, with output
 * mixed by hand through mixFrames so that each sound ends exactly where a test chooses. Wav
 * players come from wavOf, where one sample frame is one output frame, so a frame count is also
 * the sound's length in mixed frames. A started effect takes a channel from kFirstSfxChannel up
 * and a module takes channel 0, and channelOf reads the shared channel table back to see which
 * player holds which channel. Tests that loop over several players call shutdownSoundSystem
 * between rounds, so that channel numbering starts afresh in each round.
 */
#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "support/LargestAllocation.h"
#include "support/Thrown.h"

namespace media_test {
namespace {

namespace code = tqm::lang::DExceptionCode;

class DPlayerTest : public MediaFixture {};

TEST_F(DPlayerTest, StatesFromCreationToTheEndOfTheSound) {
  // 100 frames long, so the 150 frames mixed below reach its end.
  DPtr<DPlayer> player = wavPlayer(100);
  EXPECT_EQ(player->getState(), DPlayer::kUnrealized);
  EXPECT_TRUE(player->getContentType()->equals(u"audio/x-wav"));
  player->realize();
  EXPECT_EQ(player->getState(), DPlayer::kRealized);
  player->prefetch();
  EXPECT_EQ(player->getState(), DPlayer::kPrefetched);
  player->realize();  // a later state: nothing
  EXPECT_EQ(player->getState(), DPlayer::kPrefetched);

  // Start returns the player itself when it plays on its own channel; when it is already playing,
  // later tests show it returns a copy instead.
  EXPECT_EQ(player->start(), player);
  EXPECT_EQ(player->getState(), DPlayer::kStarted);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(channelOf(player), kFirstSfxChannel);

  // 150 frames outlast the 100-frame sound, so its end returns the player to kPrefetched and
  // releases its channel.
  mixFrames(150);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->getState(), DPlayer::kPrefetched);
  EXPECT_EQ(channelOf(player), -1);

  // A new channel, from the start.
  EXPECT_EQ(player->start(), player);
  EXPECT_EQ(channelOf(player), kFirstSfxChannel);
  // Media time 0 shows a fresh start from the beginning rather than a resume.
  EXPECT_EQ(player->getMediaTime(), 0);
}

TEST_F(DPlayerTest, StartRealizesAndPrefetchesOnTheWay) {
  // Neither player was realized or prefetched beforehand, so start must run both steps itself.
  for (DPtr<DPlayer> player : {wavPlayer(100), modPlayer()}) {
    EXPECT_EQ(player->start(), player);
    EXPECT_EQ(player->getState(), DPlayer::kStarted);
    EXPECT_TRUE(player->isPlaying());
  }
}

TEST_F(DPlayerTest, ModuleEndsWhenTheSongDoes) {
  // Per the fixture, this song ends after its first row, about 5300 frames: after 1000 frames it
  // still plays, and a further 44100 frames pass its end.
  DPtr<DPlayer> player = modPlayer(true);
  EXPECT_TRUE(player->getContentType()->equals(u"audio/mod"));
  player->start();
  EXPECT_EQ(channelOf(player), 0);
  mixFrames(1000);
  EXPECT_TRUE(player->isPlaying());
  mixFrames(kOutputRate);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->getState(), DPlayer::kPrefetched);
  EXPECT_EQ(channelOf(player), -1);
}

TEST_F(DPlayerTest, StartWhilePlayingPlaysACopyOnAnotherChannel) {
  for (bool wav : {true, false}) {
    SCOPED_TRACE(wav ? "wav" : "mod");
    DPtr<DPlayer> player = wav ? wavPlayer(1000) : modPlayer();
    // An endless loop, so neither sound ends during the 3000 frames mixed below, although the wav
    // alone is only 1000 frames.
    player->setLoopCount(-1);
    player->start();
    // A second start while the sound plays returns a different player on the next channel, and
    // player keeps its own channel.
    DPtr<DPlayer> copy = player->start();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, player);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_EQ(channelOf(copy), channelOf(player) + 1);
    // The loop count goes with the copy.
    mixFrames(3000);
    EXPECT_TRUE(copy->isPlaying());
    // Frees every channel before the mod round, so its channels are numbered from the same start.
    tqm::media::shutdownSoundSystem();
  }
}

TEST_F(DPlayerTest, AnEffectStartedAgainAndAgainPlaysOnCopiesWhoseSoundEnded) {
  // LargestAllocation can only count allocations under AddressSanitizer, so without it the
  // zero-allocation check cannot run.
  if (!LargestAllocation::available()) GTEST_SKIP() << "needs AddressSanitizer's allocation hook";
  DPtr<DPlayer> player = wavPlayer(1000);
  player->start();
  // 2000 frames end both 1000-frame sounds, which leaves firstCopy idle and ready for reuse.
  DPtr<DPlayer> firstCopy = player->start();
  mixFrames(2000);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    DPtr<DPlayer> copy;
    {
      // Restarting the ended player and then starting it again while it plays must reuse
      // firstCopy, which is why the count of allocations is expected to stay 0.
      LargestAllocation allocations;
      EXPECT_EQ(player->start(), player);
      copy = player->start();
      EXPECT_EQ(allocations.count(), 0u);
    }
    EXPECT_EQ(copy, firstCopy);
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_EQ(channelOf(copy), channelOf(player) + 1);
    // Again past the copy's 1000 frames, so the next round finds it ended.
    mixFrames(2000);
    EXPECT_FALSE(copy->isPlaying());
  }
}

// Copies belong to no one player: a copy that one effect played out plays another effect
// next, and a paused copy whose channel went to another player is free again.
TEST_F(DPlayerTest, EveryPlayerOfAKindDrawsOnTheSameCopies) {
  DPtr<DPlayer> first = wavPlayer(1000);
  DPtr<DPlayer> second = wavPlayer(1000);
  first->start();
  // The copy comes from first; the 2000 frames mixed next end it.
  DPtr<DPlayer> copy = first->start();
  mixFrames(2000);
  second->start();
  // second is a different player of the same kind, yet it gets first's ended copy back.
  EXPECT_EQ(second->start(), copy);
  EXPECT_EQ(channelOf(copy), channelOf(second) + 1);

  // Both stops pause; stopAllSounds then frees the paused channels, and the copy's with them.
  second->stop();
  tqm::media::DManager::stopPlayersOf(second);  // the copy keeps its channel for a resume
  tqm::media::stopAllSounds();
  DPtr<DPlayer> other = wavPlayer(10000);
  other->start();
  first->start();  // takes the copy's channel
  // other took kFirstSfxChannel, the lowest free effect channel, so first lands on the next one,
  // which copy used to hold.
  EXPECT_EQ(channelOf(first), kFirstSfxChannel + 1);
  // copy lost its channel, so it counts as free and first gets it again.
  EXPECT_EQ(first->start(), copy);
  EXPECT_TRUE(copy->isPlaying());
}

TEST_F(DPlayerTest, APausedCopyIsLeftForItsResume) {
  DPtr<DPlayer> player = wavPlayer(10000);
  player->start();
  DPtr<DPlayer> paused = player->start();
  mixFrames(1000);
  const int64_t pausedAt = paused->getMediaTime();
  // Pauses both player and its copy paused, and both keep their channels.
  tqm::media::DManager::stopPlayersOf(player);

  // player's own channel is only paused, so start resumes it and returns player itself.
  EXPECT_EQ(player->start(), player);
  // paused is held back for its resume, so this start makes a new copy.
  DPtr<DPlayer> another = player->start();
  EXPECT_NE(another, paused);
  EXPECT_TRUE(another->isPlaying());
  // Resumes paused on its kept channel, at the time where it stopped.
  tqm::media::DManager::startPlayersOf(player);
  EXPECT_TRUE(paused->isPlaying());
  EXPECT_EQ(paused->getMediaTime(), pausedAt);
}

TEST_F(DPlayerTest, StopThenStartResumesOnTheSameChannelWhereItPaused) {
  DPtr<DPlayer> player = wavPlayer(10000);
  player->start();
  mixFrames(2000);
  const int64_t pausedAt = player->getMediaTime();
  EXPECT_GT(pausedAt, 0);

  // Stop pauses the channel rather than freeing it, so the 2000 frames mixed next do not advance
  // the sound.
  player->stop();
  EXPECT_EQ(player->getState(), DPlayer::kPrefetched);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(channel(kFirstSfxChannel).isPaused());
  mixFrames(2000);

  EXPECT_EQ(player->start(), player);
  EXPECT_EQ(channelOf(player), kFirstSfxChannel);
  EXPECT_EQ(player->getMediaTime(), pausedAt);
}

TEST_F(DPlayerTest, AReservedChannelThatWentToAnotherPlayerIsLeftToIt) {
  for (bool restart : {true, false}) {
    // Both branches meet a stopped player whose reserved channel was freed and then taken by
    // other; neither may take it back.
    SCOPED_TRACE(restart ? "start" : "rewind");
    DPtr<DPlayer> stopped = wavPlayer(10000);
    stopped->start();
    stopped->stop();
    tqm::media::stopAllSounds();  // frees the reserved channel
    DPtr<DPlayer> other = wavPlayer(10000);
    other->start();
    ASSERT_EQ(channelOf(other), kFirstSfxChannel);

    if (restart) {
      EXPECT_EQ(stopped->start(), stopped);
      // Start finds its old channel taken and moves to the next one.
      EXPECT_EQ(channelOf(stopped), kFirstSfxChannel + 1);
    } else {
      EXPECT_EQ(stopped->setMediaTime(0), 0);
    }
    EXPECT_EQ(channelOf(other), kFirstSfxChannel);
    EXPECT_TRUE(other->isPlaying());
    tqm::media::shutdownSoundSystem();
  }
}

TEST_F(DPlayerTest, StopAllSoundsLeavesAStoppedPlayerToStartAfresh) {
  DPtr<DPlayer> player = wavPlayer(10000);
  player->start();
  mixFrames(2000);
  player->stop();
  tqm::media::stopAllSounds();
  EXPECT_EQ(player->start(), player);
  EXPECT_TRUE(player->isPlaying());
  // stopAllSounds freed the reserved channel, so start plays from 0 instead of resuming.
  EXPECT_EQ(player->getMediaTime(), 0);
  EXPECT_EQ(channelOf(player), kFirstSfxChannel);
}

TEST_F(DPlayerTest, LoopCountIsOnceOrForEver) {
  for (DPtr<DPlayer> player : {wavPlayer(100), modPlayer()}) {
    const char16_t* file =
        player->getContentType()->equals(u"audio/mod") ? u"dplayermod" : u"dplayerwav";
    for (int count : {0, 2, -2}) {
      // Only 1 and -1 are accepted, and the exception names the file of the player's own kind.
      EXPECT_EQ(thrownBy([&] { player->setLoopCount(count); }),
                expectThrown(code::IllegalArgument, file, 133));
    }
  }

  DPtr<DPlayer> player = wavPlayer(100);
  player->start();
  player->setLoopCount(-1);  // takes effect on the playing channel at once
  // 1000 frames pass the 100-frame sound many times over, so it still plays only because the new
  // count reached the playing channel.
  mixFrames(1000);
  EXPECT_TRUE(player->isPlaying());
  // With the count back to once, the current pass ends within 200 frames.
  player->setLoopCount(1);
  mixFrames(200);
  EXPECT_FALSE(player->isPlaying());

  // A count set before the start applies to it.
  player->setLoopCount(-1);
  // The sound has ended, so this start plays afresh with the -1 loop count set while it was idle.
  player->start();
  mixFrames(1000);
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(DPlayerTest, PanOfAnEffectRunsFromFullLeftToFullRight) {
  struct Case {
    int32_t pan;
    uint32_t channelPan;
    int32_t reported;
  };
  // Player pan is clamped to -128..127, and in every case the channel pan is that value plus 128:
  // -1 gives 127, 0 gives 128, and 500 clamps to 127 and gives 255.
  const Case cases[] = {{-200, 0, -128}, {-128, 0, -128}, {-1, 127, -1},
                        {0, 128, 0},     {127, 255, 127}, {500, 255, 127}};
  DPtr<DPlayer> player = wavPlayer(10000);
  player->start();
  for (const Case& c : cases) {
    player->setPan(c.pan);
    EXPECT_EQ(channel(kFirstSfxChannel).getPan(), static_cast<int>(c.channelPan)) << c.pan;
    EXPECT_EQ(player->getPan(), c.reported) << c.pan;
  }
}

TEST_F(DPlayerTest, ModulesHaveNoPan) {
  DPtr<DPlayer> player = modPlayer();
  player->start();
  // setPan has no effect on a module: getPan stays 0 and channel 0 keeps 255.
  player->setPan(-128);
  EXPECT_EQ(player->getPan(), 0);
  EXPECT_EQ(channel(0).getPan(), 255);  // the module's stereo separation
}

TEST_F(DPlayerTest, VolumeIsTheChannelsShareOfTheMasterVolume) {
  DPtr<DPlayer> music = modPlayer();
  DPtr<DPlayer> effect = wavPlayer(10000);
  EXPECT_EQ(effect->getVolume(), -1);  // no channel yet
  effect->setVolume(10);
  music->start();
  effect->start();
  // The values below fit channel volume times master volume over 64: 64 × 32 / 64 = 32, later 64 ×
  // 64 / 64 = 64 and 16 × 64 / 64 = 16.
  music->setVolume(64);
  effect->setVolume(64);
  EXPECT_EQ(music->getVolume(), 32);  // both master volumes start at 32
  EXPECT_EQ(effect->getVolume(), 32);
  // Raises only the effect master volume, so the music still reports 32.
  tqm::media::setSfxVolume(64);
  EXPECT_EQ(effect->getVolume(), 64);
  EXPECT_EQ(music->getVolume(), 32);
  effect->setVolume(16);
  EXPECT_EQ(effect->getVolume(), 16);

  // A stopped player keeps its channel, and the channel's volume.
  effect->stop();
  EXPECT_EQ(effect->getVolume(), 16);
}

TEST_F(DPlayerTest, WithoutAChannelThereIsNoPanVolumeOrTime) {
  DPtr<DPlayer> player = wavPlayer(100);
  // The pan set with no channel is lost, so getPan reads 0, and every query below reports -1.
  player->setPan(100);
  EXPECT_EQ(player->getPan(), 0);
  EXPECT_EQ(player->getVolume(), -1);
  EXPECT_EQ(player->getMediaTime(), -1);
  EXPECT_EQ(player->setMediaTime(0), -1);
  EXPECT_EQ(player->getDuration(), -1);
}

TEST_F(DPlayerTest, SetMediaTimeRewindsAPlayingSound) {
  // 50000 frames outlast the 20000 mixed, so the effect is still playing when it is rewound.
  DPtr<DPlayer> effect = wavPlayer(50000);
  DPtr<DPlayer> music = modPlayer();
  effect->start();
  music->start();
  mixFrames(20000);  // several rows of the module
  EXPECT_GT(effect->getMediaTime(), 0);
  EXPECT_GT(music->getMediaTime(), 1);  // order x 64 + row

  EXPECT_EQ(effect->setMediaTime(5), -1);  // a sample rewinds only to 0
  EXPECT_EQ(music->setMediaTime(5), -1);
  EXPECT_EQ(effect->setMediaTime(0), 0);
  EXPECT_EQ(music->setMediaTime(-5), 0);  // a module takes any time below 1 as 0
  EXPECT_EQ(effect->getMediaTime(), 0);
  EXPECT_EQ(music->getMediaTime(), 0);
  EXPECT_TRUE(effect->isPlaying());
}

TEST_F(DPlayerTest, SetMediaTimeOnAStoppedPlayerFreesItsChannel) {
  DPtr<DPlayer> player = wavPlayer(10000);
  player->start();
  mixFrames(2000);
  player->stop();
  // Rewinding a stopped player frees its paused channel instead of keeping it, and the state stays
  // kPrefetched.
  EXPECT_EQ(player->setMediaTime(0), 0);
  EXPECT_EQ(channelOf(player), -1);
  EXPECT_TRUE(channel(kFirstSfxChannel).isFree());
  EXPECT_EQ(player->getState(), DPlayer::kPrefetched);
  player->start();
  EXPECT_EQ(player->getMediaTime(), 0);
}

TEST_F(DPlayerTest, ClosedPlayerRefusesToStartWhileItsSoundGoesOn) {
  DPtr<DPlayer> player = wavPlayer(100);
  // With an endless loop the channel keeps playing after close, as the 1000 frames mixed below
  // show.
  player->setLoopCount(-1);
  player->start();
  player->close();
  EXPECT_EQ(player->getState(), DPlayer::kClosed);
  // Once the player is closed, start, prefetch and realize each throw IllegalState.
  EXPECT_EQ(thrownBy([&] { player->start(); }),
            expectThrown(code::IllegalState, u"dplayerwav", 54));
  EXPECT_EQ(thrownBy([&] { player->prefetch(); }),
            expectThrown(code::IllegalState, u"dplayerwav", 32));
  EXPECT_EQ(thrownBy([&] { player->realize(); }),
            expectThrown(code::IllegalState, u"dplayerwav", 13));
  mixFrames(1000);
  EXPECT_TRUE(channel(kFirstSfxChannel).isPlaying());

  DPtr<DPlayer> music = modPlayer();
  music->close();
  EXPECT_EQ(thrownBy([&] { music->realize(); }),
            expectThrown(code::IllegalState, u"dplayermod", 14));
}

// Hands out at most a few bytes per read, though it reports them all as available.
class TrickleStream : public tqm::io::DByteArrayInputStream {
 public:
  using DByteArrayInputStream::DByteArrayInputStream;
  using DByteArrayInputStream::read;
  // Caps every read at 7 bytes, so realize has to keep reading until all the data has arrived.
  int32_t read(int8_t* buffer, int32_t len) override {
    return DByteArrayInputStream::read(buffer, std::min(len, 7));
  }
};

// Fails in the middle of its data.
class BrokenStream : public tqm::io::DByteArrayInputStream {
 public:
  using DByteArrayInputStream::DByteArrayInputStream;
  using DByteArrayInputStream::read;
  // Throws on any read call, so realize fails on its first read.
  int32_t read(int8_t*, int32_t) override {
    tqm::lang::throwException(code::IndexOutOfBounds, u"broken", 1);
  }
};

TEST_F(DPlayerTest, RealizeReadsTheWholeStreamHoweverItArrives) {
  const Bytes wav = wavOf(1000);
  DPtr<DPlayer> player = tqm::media::DManager::createPlayer(
      new TrickleStream(bytesOf(std::string(wav.begin(), wav.end()))), u"audio/x-wav");
  player->start();
  // The wav is 1000 frames long: still playing at 900 and ended by 1100, which shows every byte
  // was read.
  mixFrames(900);
  EXPECT_TRUE(player->isPlaying());
  mixFrames(200);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(DPlayerTest, RealizeOfUnusableDataThrowsMediaException) {
  const Bytes wav = wavOf(100);
  const Bytes module = moduleOf(false);
  Bytes badTag = module;
  // Overwrites three bytes at offset 1080 of the module for the "module tag" case.
  badTag[1080] = 'F';
  badTag[1081] = 'L';
  badTag[1082] = 'T';
  struct Case {
    const char* name;
    DPtr<tqm::io::DInputStream> stream;
    const char16_t* type;
    const char16_t* file;
    std::u16string cause = {};  // the debug line of an exception that came first
  };
  const Case cases[] = {
      {"empty wav", streamOf({}), u"audio/x-wav", u"dplayerwav"},
      {"module as wav", streamOf(module), u"audio/x-wav", u"dplayerwav"},
      {"wav cut in its header", streamOf(Bytes(wav.begin(), wav.begin() + 30)), u"audio/x-wav",
       u"dplayerwav"},
      {"wav as module", streamOf(wav), u"audio/mod", u"dplayermod"},
      {"module tag", streamOf(badTag), u"audio/mod", u"dplayermod"},
      {"failing stream", new BrokenStream(bytesOf(std::string(wav.begin(), wav.end()))),
       u"audio/x-wav", u"dplayerwav", expectThrown(code::IndexOutOfBounds, u"broken", 1).debugLine},
  };
  for (const Case& c : cases) {
    DPtr<DPlayer> player = tqm::media::DManager::createPlayer(c.stream, c.type);
    const Thrown media = expectThrown(code::Media, c.file, 23);
    // Each case throws Media from the player kind's file, with the debug line of any earlier
    // exception in front of its own, as for the failing stream.
    EXPECT_EQ(thrownBy([&] { player->realize(); }), (Thrown{media.code, c.cause + media.debugLine}))
        << c.name;
    // A failed realize leaves the player unrealized.
    EXPECT_EQ(player->getState(), DPlayer::kUnrealized) << c.name;
  }
}

// Only what the base class does when a player class leaves an operation alone.
class BarePlayer : public DPlayer {
 public:
  // A wav kind with a null stream, so only the base class's defaults are exercised.
  BarePlayer() : DPlayer(kKindWav, nullptr) {}
  bool isPlaying() override { return false; }
};

TEST_F(DPlayerTest, BasePlayerCannotSetItsMediaTime) {
  DPtr<DPlayer> player = new BarePlayer();
  // The base setMediaTime throws Media; start then returns null and leaves the player kClosed.
  EXPECT_EQ(thrownBy([&] { player->setMediaTime(0); }), expectThrown(code::Media, u"dplayer", 48));
  EXPECT_FALSE(player->start());
  EXPECT_EQ(player->getState(), DPlayer::kClosed);
}

}  // namespace
}  // namespace media_test
