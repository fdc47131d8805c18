/*
 * Checks SoundManager against a RecordingMedia that logs each create, start, pause, resume, close
 * and drop, with sounds served from a mounted AssetArchive. Each resource starts with its sound's
 * name and '|', so log entries name the sound. A fake clock sets the start times that decide which
 * idle players are dropped when room runs out, and GameScreen::s_random drives random picks. Two
 * tests use the real mixer with a manually driven wave-out backend and count allocations to show
 * that replays allocate nothing. initWith has to run before any play.
 */
#include "gamelib/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "common/microedition/media/MediaSound.h"
#include "gamelib/GameScreen.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "projects/zelvar/src/soundmanager/gamelib/RecordingMedia.h"
#include "support/FakeClockScope.h"
#include "support/LargestAllocation.h"
#include "support/SoundFiles.h"
#include "support/WaveOutBackendScope.h"
#include "sound/SoundSystem.h"
#include "win/lang/DSystem.h"

namespace tqm::gamelib {
namespace {

using Log = std::vector<std::string>;

struct Sound {
  std::string name;
  int32_t type;
  int32_t group;
  // initWith pads the entry with 'x' to exactly this length; the length is what the manager's room
  // check sees.
  int size;  // bytes of the resource; 0: no resource
  // Chooses the media type: ".mod" leads to "audio/mod" and the default to "audio/x-wav".
  std::string extension = ".wav";
};

// A generator whose next draw is `value`: the seed before it solves seed * M + 11 = value << 16.
DPtr<util::DRandom> randomDrawing(int32_t value) {
  // The existing comment's M. Inverting it mod 2^48 lets the equation be solved for the seed with
  // one multiplication.
  constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
  constexpr uint64_t kMask = (1ULL << 48) - 1;
  uint64_t inverse = 1;  // Newton's iteration for the inverse of an odd number modulo 2^48
  // inverse = 1 is right in the lowest bit, and each Newton step doubles the number of correct
  // bits, so six steps give 64, which is more than the 48 needed.
  for (int i = 0; i < 6; ++i) inverse *= 2 - kMultiplier * inverse;
  const uint64_t next = static_cast<uint64_t>(static_cast<uint32_t>(value)) << 16;
  // seed = (value << 16 - 11) * M^-1 mod 2^48, so that seed * M + 11 gives value in the upper 32
  // of the 48 bits.
  const uint64_t seed = ((next - 11) * inverse) & kMask;
  DPtr<util::DRandom> random = new util::DRandom(0);
  // The XOR with the multiplier is the scrambling a seed gets on entry, so the generator ends up
  // holding the solved seed.
  random->setSeed(static_cast<int64_t>(seed ^ kMultiplier));
  return random;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { GameScreen::s_random = new util::DRandom(7); }
  void TearDown() override { GameScreen::s_random = nullptr; }

  // Registers each sound as "/snd/<name>", while its archive entry is "snd/<name><ext>", without
  // the leading slash. Sounds of size 0 get no entry, so they can never be made. The archive is
  // mounted before init, and the log is cleared afterwards so tests only see what follows.
  void initWith(const std::vector<Sound>& sounds, bool cached = true) {
    const auto count = static_cast<int32_t>(sounds.size());
    DPtr<lang::DObjectArrayOf<DString>> names = new lang::DObjectArrayOf<DString>(count);
    DPtr<lang::DintArray> types = new lang::DintArray(count);
    DPtr<lang::DintArray> groups = new lang::DintArray(count);
    for (int32_t i = 0; i < count; ++i) {
      const Sound& s = sounds[static_cast<size_t>(i)];
      std::u16string name = u"/snd/";
      for (char c : s.name) name += static_cast<char16_t>(c);
      names[i] = DPtr<DString>(name.c_str());
      types[i] = s.type;
      groups[i] = s.group;
      if (s.size > 0) {
        std::string bytes = s.name + "|";
        bytes.resize(static_cast<size_t>(s.size), 'x');
        m_archive.add("snd/" + s.name + s.extension, bytes);
      }
    }
    m_archive.mount();
    m_sounds.init(names, types, groups, 4, cached);
    m_media.log.clear();
  }
  // Plays sound `index` at fake time `time`.
  bool playAt(int64_t time, int32_t index) {
    const int64_t now = lang::DSystem::currentTimeMillis(0);
    if (time > now) m_clock.advance(static_cast<uint64_t>(time - now));
    return m_sounds.play(index, false, 0);
  }

  FakeClockScope m_clock;
  AssetArchive m_archive;
  RecordingMedia m_media;
  // Declared after m_media, which it holds by reference, so the media is built first and destroyed
  // last.
  SoundManager m_sounds{m_media};
};

TEST_F(SoundManagerTest, APlayerIsMadeOnFirstPlayAndKept) {
  initWith({{"a", 1, 3, 100}, {"m", 0, 0, 100, ".mod"}, {"none", 1, 3, 0}});
  // One player serves all three plays of sound 0: only one create appears in the log. A looped
  // play sets the loop count to -1, and a pan of 128 is stored as 127.
  EXPECT_TRUE(m_sounds.play(0, false, -20));
  EXPECT_TRUE(m_sounds.play(0, true, 128));
  EXPECT_TRUE(m_sounds.play(1, false, 0));
  // Sound 2 has no resource, and 3 and -1 are outside the three sounds, so none of them plays or
  // logs anything.
  EXPECT_FALSE(m_sounds.play(2, false, 0));
  EXPECT_FALSE(m_sounds.play(3, false, 0));
  EXPECT_FALSE(m_sounds.play(-1, false, 0));
  EXPECT_EQ(m_media.takeLog(),
            (Log{"create a audio/x-wav", "start a", "start a", "create m audio/mod", "start m"}));
  FakePlayer* a = m_media.player("a");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->prefetched);
  EXPECT_EQ(a->loopCount, -1);
  EXPECT_EQ(a->pan, 127);
}

// Through the real mixer: an effect heard before plays again, even over itself, from what was
// read and decoded the first time.
TEST(SoundManagerMixerTest, AnEffectPlayedAgainReadsAndAllocatesNothing) {
  if (!LargestAllocation::available()) GTEST_SKIP() << "needs AddressSanitizer's allocation hook";
  WaveOutBackendScope backend{platform::WaveOutBackendKind::Manual};
  AssetArchive archive;
  sound_test::WavFields wav;
  wav.data.assign(20000, 0x20);
  const sound_test::Bytes bytes = sound_test::makeWav(wav);
  archive.add("snd/hit.wav", std::string(bytes.begin(), bytes.end()));
  archive.mount();
  SoundManager sounds(SoundMedia::mixer());
  DPtr<lang::DObjectArrayOf<DString>> names = new lang::DObjectArrayOf<DString>(1);
  names[0] = DPtr<DString>(u"/snd/hit");
  DPtr<lang::DintArray> types = new lang::DintArray(1);
  sounds.init(names, types, new lang::DintArray(1), 1, true);
  auto playTwice = [&] {
    EXPECT_TRUE(sounds.play(0, false, -40));
    EXPECT_TRUE(sounds.play(0, false, 40));  // over itself: a second channel
  };
  // The first round reads and decodes the sound, so it runs outside any allocation count.
  playTwice();
  sounds.stop(-1, false);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    {
      // Counts allocations only while this object is alive, which covers the two plays and nothing
      // else.
      LargestAllocation allocations;
      playTwice();
      EXPECT_EQ(allocations.count(), 0u);
    }
    EXPECT_TRUE(sounds.isPlayerStarted(0));
    sounds.stop(-1, false);
  }
  media::shutdownSoundSystem();
}

// Play as a busy level sounds: effects of several lengths started step after step, the long
// one again and again over itself, while the mixer plays them out between steps. Once the level
// has loaded its sounds, no step allocates: no first play reads or decodes, and no restart
// makes a new copy of its player, also when more copies play at once than ever before.
TEST(SoundManagerMixerTest, ABusyLevelsStepsAllocateNothing) {
  if (!LargestAllocation::available()) GTEST_SKIP() << "needs AddressSanitizer's allocation hook";
  WaveOutBackendScope backend{platform::WaveOutBackendKind::Manual};
  AssetArchive archive;
  // Output frames each sound lasts; the output rate is 44100 Hz.
  const std::vector<std::pair<std::string, size_t>> effects = {
      {"long", 20000}, {"mid", 5000}, {"short", 1000}, {"other", 3000}};
  // Four effects plus the menu sound: 5.
  const auto count = static_cast<int32_t>(effects.size()) + 1;
  DPtr<lang::DObjectArrayOf<DString>> names = new lang::DObjectArrayOf<DString>(count);
  DPtr<lang::DintArray> types = new lang::DintArray(count);
  for (int32_t i = 0; i < count; ++i) {
    // The last sound is the menu's, of another type: loading play's sounds leaves it.
    const std::string name = i < count - 1 ? effects[static_cast<size_t>(i)].first : "menu";
    sound_test::WavFields wav;
    wav.rate = 44100;
    // The data is twice the frame count in bytes: long gets 40000 bytes for its 20000 frames.
    wav.data.assign(2 * (i < count - 1 ? effects[static_cast<size_t>(i)].second : 1000), 0x20);
    const sound_test::Bytes bytes = sound_test::makeWav(wav);
    archive.add("snd/" + name + ".wav", std::string(bytes.begin(), bytes.end()));
    std::u16string path = u"/snd/";
    for (char c : name) path += static_cast<char16_t>(c);
    names[i] = DPtr<DString>(path.c_str());
    types[i] = i < count - 1 ? 1 : 0;
  }
  archive.mount();
  ASSERT_TRUE(media::initSoundSystem());
  SoundManager sounds(SoundMedia::mixer());
  sounds.init(names, types, new lang::DintArray(count), 1, true);
  // Loads the type-1 sounds ahead, so the first plays in the loop below read nothing.
  sounds.loadPlayers(1, false);
  EXPECT_FALSE(sounds.isPlayerStarted(count - 1));

  sound::SoundSystem& mixer = *media::soundSystem();
  // 1100 frames of 4 bytes each is 4400 bytes; 1100 / 44100 is about 25 ms.
  std::vector<uint8_t> pcm(1100 * 4);  // a 25 ms step of 16-bit stereo
  std::vector<int> allocatingSteps;
  for (int step = 0; step < 60; ++step) {
    LargestAllocation allocations;
    // long starts every step with alternating pan, mid on even steps, and short and other take
    // turns.
    sounds.play(0, false, step % 2 ? -60 : 60);
    if (step % 2 == 0) sounds.play(1, false, 0);
    sounds.play(2 + step % 2, false, 0);
    {
      // Mixes under the device lock, as the output thread would, so each step plays its 1100
      // frames.
      sound::SoundDeviceLock lock(mixer.device());
      mixer.mix(pcm.data(), static_cast<uint32_t>(pcm.size()));
    }
    if (allocations.count() != 0) allocatingSteps.push_back(step);
  }
  EXPECT_EQ(allocatingSteps, std::vector<int>{});
  // The long effect overlapped itself on many channels.
  int playing = 0;
  // Effect channels are counted after the music channels.
  for (uint32_t channel = 0; channel < mixer.getSfxChannelCount(); ++channel)
    playing += mixer.getChannel(static_cast<int>(mixer.getMusicChannelCount() + channel))->isPlaying();
  // Each copy of long lasts 20000 / 1100, about 18 steps, and a new one starts every step, so
  // about 18 overlap at the end.
  EXPECT_GE(playing, 15);
  sounds.stop(-1, false);
  media::shutdownSoundSystem();
}

// Loading ahead makes the players of the selection that fit beside the ones made, and drops
// nothing for the others.
TEST_F(SoundManagerTest, LoadingAheadMakesWhatFitsAndDropsNothing) {
  // made, a and b come to 450000 and menu brings them to 500000; big's 300000 on top of that does
  // not fit, so it is skipped while nothing already made is dropped.
  initWith({{"made", 1, 3, 150000}, {"a", 1, 3, 150000}, {"menu", 0, 0, 50000},
            {"big", 1, 2, 300000}, {"b", 1, 2, 150000}});
  ASSERT_TRUE(m_sounds.play(0, false, 0));
  m_media.finishAll();
  m_media.log.clear();
  m_sounds.loadPlayers(1, false);
  EXPECT_EQ(m_media.takeLog(), (Log{"create a audio/x-wav", "create b audio/x-wav"}));
  FakePlayer* a = m_media.player("a");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->prefetched);
  // By group; the menu's sound still fits.
  m_sounds.loadPlayers(0, true);
  EXPECT_EQ(m_media.takeLog(), (Log{"create menu audio/x-wav"}));
  m_sounds.loadPlayers(-1, false);
  EXPECT_EQ(m_media.takeLog(), Log{});
}

// A sound whose entry claims more than any entry may hold is never made, and its claim takes no
// room from the others.
TEST_F(SoundManagerTest, ASoundClaimingTooMuchIsNeverMadeAndTakesNoRoom) {
  // The entry claims 0xF0000000 bytes, far beyond any sound here, while it holds only the 100 that
  // initWith writes.
  m_archive.claim("snd/huge.wav", 0xF0000000);
  initWith({{"made", 1, 3, 150000}, {"huge", 1, 3, 100}, {"a", 1, 3, 150000}});
  ASSERT_TRUE(m_sounds.play(0, false, 0));
  m_media.finishAll();
  m_media.log.clear();
  // Group 3 holds made, huge and a. huge is skipped and its claim is not counted, so a still fits.
  m_sounds.loadPlayers(3, true);
  EXPECT_EQ(m_media.takeLog(), (Log{"create a audio/x-wav"}));
}

TEST_F(SoundManagerTest, WithoutCachingEveryPlayerIsMadeAtOnce) {
  // Without caching, init makes every player, so both exist before any play; the log was cleared
  // after init.
  initWith({{"a", 1, 3, 100}, {"b", 1, 3, 100}}, false);
  EXPECT_TRUE(m_media.player("a"));
  EXPECT_TRUE(m_media.player("b"));
}

TEST_F(SoundManagerTest, TheIdleSoundStartedLongestAgoMakesRoomFirst) {
  initWith({{"a", 1, 3, 200000}, {"b", 1, 3, 200000}, {"c", 1, 3, 200000}, {"big", 1, 3, 400000}});
  // b starts at 2000 and a at 3000, and after finishAll both are idle. c then needs room, so b,
  // started earlier, is dropped.
  ASSERT_TRUE(playAt(2000, 1));
  ASSERT_TRUE(playAt(3000, 0));
  m_media.finishAll();
  ASSERT_TRUE(playAt(4000, 2));
  EXPECT_EQ(m_media.takeLog(),
            (Log{"create b audio/x-wav", "start b", "create a audio/x-wav", "start a", "drop b",
                 "create c audio/x-wav", "start c"}));
  // Two must go for the big one: the older first.
  m_media.finishAll();
  // big's 400000 only fits once both a (started at 3000) and c (at 4000) are gone, and they go in
  // that order.
  ASSERT_TRUE(playAt(5000, 3));
  EXPECT_EQ(m_media.takeLog(), (Log{"drop a", "drop c", "create big audio/x-wav", "start big"}));
}

TEST_F(SoundManagerTest, OfSoundsStartedTogetherTheLargerGoesFirst) {
  initWith({{"small", 1, 3, 150000}, {"large", 1, 3, 200000}, {"next", 1, 3, 200000}});
  ASSERT_TRUE(playAt(2000, 0));
  ASSERT_TRUE(playAt(2000, 1));
  m_media.finishAll();
  m_media.log.clear();
  // small and large both started at 2000; one drop makes room, and of the two the larger, large,
  // goes.
  ASSERT_TRUE(playAt(3000, 2));
  EXPECT_EQ(m_media.takeLog(), (Log{"drop large", "create next audio/x-wav", "start next"}));
}

TEST_F(SoundManagerTest, APlayingSoundIsNeverDropped) {
  initWith({{"a", 1, 3, 300000}, {"b", 1, 3, 300000}, {"c", 1, 3, 100000}});
  ASSERT_TRUE(playAt(2000, 0));
  m_media.log.clear();
  // b would only fit if a went, but a is still playing, so nothing is made or dropped and the play
  // fails.
  EXPECT_FALSE(playAt(3000, 1));
  EXPECT_EQ(m_media.takeLog(), Log{});
  // What fits beside it still plays.
  EXPECT_TRUE(playAt(3000, 2));
}

TEST_F(SoundManagerTest, ARandomMemberNeverRepeatsTheLastPick) {
  // Only g1, g2 and g3 are in group 1; e (group 3) and menu (group 2) must never be picked.
  initWith({{"e", 1, 3, 10}, {"g1", 1, 1, 10}, {"g2", 1, 1, 10}, {"g3", 1, 1, 10},
            {"menu", 0, 2, 10}});
  std::string previous;
  std::vector<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(m_sounds.playRandom(1, true, 0));
    // The last log line is the start of the picked sound; a create comes before it only on its
    // first pick.
    const std::string started = m_media.takeLog().back();
    EXPECT_NE(started, previous) << "draw " << i;
    EXPECT_EQ(started.substr(0, 7), "start g");
    previous = started;
    if (std::find(seen.begin(), seen.end(), started) == seen.end()) seen.push_back(started);
  }
  // In 200 draws every one of the three members came up.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SoundManagerTest, RandomPicksOfSmallOrEmptyGroups) {
  initWith({{"only", 1, 1, 10}, {"x", 1, 3, 10}});
  // A group of one cannot avoid a repeat; it plays its one member again.
  EXPECT_TRUE(m_sounds.playRandom(1, true, 0));
  EXPECT_TRUE(m_sounds.playRandom(1, true, 0));
  // No sound is in group 2, and none has type 2, so both picks fail; -1 then picks from every
  // sound.
  EXPECT_FALSE(m_sounds.playRandom(2, true, 0));
  EXPECT_FALSE(m_sounds.playRandom(2, false, 0));
  EXPECT_TRUE(m_sounds.playRandom(-1, false, 0));
}

TEST_F(SoundManagerTest, TheLowestDrawStillPicksAMember) {
  initWith({{"g1", 1, 1, 10}, {"g2", 1, 1, 10}, {"g3", 1, 1, 10}});
  // With a draw of INT_MIN, the lowest int, a pick that used the draw's sign could go below zero;
  // the pick still lands on a member.
  GameScreen::s_random = randomDrawing(INT_MIN);
  ASSERT_TRUE(m_sounds.playRandom(1, false, 0));
  // 2^31 mod 3 is 2: the third member.
  EXPECT_EQ(m_media.takeLog(), (Log{"create g3 audio/x-wav", "start g3"}));
  GameScreen::s_random = randomDrawing(-4);
  ASSERT_TRUE(m_sounds.playRandom(1, false, 0));
  // By the same rule, 4 mod 3 is 1: the second member.
  EXPECT_EQ(m_media.takeLog().back(), "start g2");
}

TEST_F(SoundManagerTest, StopPauseAndResumeSelectByTypeOrGroup) {
  initWith({{"fx", 1, 3, 10}, {"song", 1, 1, 10}, {"menu", 0, 0, 10}, {"idle", 1, 3, 10}});
  for (int32_t i = 0; i < 3; ++i) ASSERT_TRUE(m_sounds.play(i, false, 0));
  m_media.log.clear();

  // Pause by type 1 reaches fx and song; menu is type 0 and idle was never played, so neither
  // appears.
  m_sounds.pause(1, false);
  EXPECT_EQ(m_media.takeLog(), (Log{"pause fx", "pause song"}));
  EXPECT_TRUE(m_sounds.isPlaying(0, false));
  EXPECT_FALSE(m_sounds.isPlaying(1, false));
  EXPECT_TRUE(m_sounds.isPlayerPaused(0));
  // A sound that ended meanwhile is not paused and does not come back.
  m_media.player("fx")->mediaTime = 0;
  m_sounds.resume(1, false);
  EXPECT_EQ(m_media.takeLog(), (Log{"resume song"}));
  EXPECT_TRUE(m_sounds.isGroupPlaying(1));
  EXPECT_FALSE(m_sounds.isGroupPlaying(3));

  // Stop by group 1 reaches only song; stop -1 closes every played sound and then calls
  // stopAllSounds.
  m_sounds.stop(1, true);
  EXPECT_EQ(m_media.takeLog(), (Log{"close song"}));
  m_sounds.stop(-1, false);
  EXPECT_EQ(m_media.takeLog(), (Log{"close fx", "close song", "close menu", "stop all"}));
  EXPECT_FALSE(m_sounds.isPlaying(-1, false));
  EXPECT_TRUE(m_media.player("menu")) << "stopped players stay loaded";
}

TEST_F(SoundManagerTest, LoopedSoundsPlayUntilStopped) {
  initWith({{"intro", 0, 0, 10}});
  ASSERT_TRUE(m_sounds.play(0, true, 0));
  EXPECT_TRUE(m_sounds.isGroupPlaying(0));
  EXPECT_TRUE(m_sounds.isPlayerStarted(0));
  // Stop by type 0 ends the looped intro: it is neither started nor paused afterwards.
  m_sounds.stop(0, false);
  EXPECT_FALSE(m_sounds.isGroupPlaying(0));
  EXPECT_FALSE(m_sounds.isPlayerStarted(0));
  EXPECT_FALSE(m_sounds.isPlayerPaused(0));
}

TEST_F(SoundManagerTest, VolumesAreClamped) {
  // Each pair is asked and expected; values outside 0 to 64 are clamped to the nearer end.
  const std::pair<int32_t, int32_t> cases[] = {{-5, 0}, {0, 0}, {33, 33}, {64, 64}, {200, 64}};
  for (const auto& [asked, set] : cases) {
    m_sounds.setSoundVolume(asked);
    m_sounds.setMusicVolume(asked);
    EXPECT_EQ(m_sounds.getSoundVolume(), set) << asked;
    EXPECT_EQ(m_sounds.getMusicVolume(), set) << asked;
  }
}

TEST_F(SoundManagerTest, DisablingRemembersTheVolumesOnce) {
  initWith({{"a", 1, 3, 10}});
  m_sounds.setSoundVolume(30);
  m_sounds.setMusicVolume(40);
  m_sounds.disableSound();
  EXPECT_EQ(m_media.sfxVolume, 0);
  EXPECT_EQ(m_media.musicVolume, 0);
  EXPECT_FALSE(m_sounds.play(0, false, 0));
  EXPECT_FALSE(m_sounds.playRandom(3, false, 0));
  // The volume set while disabled and the second disable do not replace the 30 and 40 kept by the
  // first disable, which enableSound then restores.
  m_sounds.setSoundVolume(10);
  m_sounds.disableSound();
  m_sounds.enableSound();
  EXPECT_EQ(m_media.sfxVolume, 30);
  EXPECT_EQ(m_media.musicVolume, 40);
  EXPECT_TRUE(m_sounds.play(0, false, 0));
}

TEST_F(SoundManagerTest, TheGroupGateHoldsBackGroupsWithoutAllowance) {
  initWith({{"a", 1, 3, 10}, {"b", 1, 2, 10}});
  // With the gate at 0, only group 2, which has an allowance, plays; group 3 is held back.
  m_sounds.groupGate = 0;
  m_sounds.groupAllowances[2] = 1;
  EXPECT_FALSE(m_sounds.play(0, false, 0));
  EXPECT_TRUE(m_sounds.play(1, false, 0));
}

TEST_F(SoundManagerTest, BeforeInitNothingPlays) {
  // No sounds are registered, so every play and query fails and stop and resume do nothing,
  // without throwing.
  EXPECT_FALSE(m_sounds.play(0, false, 0));
  EXPECT_FALSE(m_sounds.playRandom(-1, false, 0));
  EXPECT_FALSE(m_sounds.isPlaying(-1, false));
  EXPECT_FALSE(m_sounds.isPlayerStarted(0));
  EXPECT_NO_THROW(m_sounds.stop(-1, false));
  EXPECT_NO_THROW(m_sounds.resume(-1, false));
}

TEST_F(SoundManagerTest, NamesAndTypesMustPair) {
  // Mounted even with no sounds, so init gets as far as the argument check.
  m_archive.mount();
  DPtr<lang::DObjectArrayOf<DString>> names = new lang::DObjectArrayOf<DString>(2);
  names[0] = DPtr<DString>(u"a");
  names[1] = DPtr<DString>(u"b");
  int32_t code = 0;
  try {
    // Two names but only one type: init throws IllegalArgument, and the manager stays disabled.
    m_sounds.init(names, new lang::DintArray(1), new lang::DintArray(2), 1, true);
  } catch (const lang::DExceptionBase& e) {
    code = e.code;
  }
  EXPECT_EQ(code, lang::DExceptionCode::IllegalArgument);
  EXPECT_FALSE(m_sounds.isEnabled());
}

}  // namespace
}  // namespace tqm::gamelib
