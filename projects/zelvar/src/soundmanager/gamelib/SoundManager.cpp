/*
 * Runs the game's sounds through a SoundMedia. init builds one PlayerInfo per name and a player
 * array of the same length. Players are made all at once, by loadPlayers, or on first play, and
 * freeCache drops idle ones when the byte budget runs short. stop, pause, resume and isPlaying all
 * pick their sounds through isSelected inside forEachSelected. Errors from the media layer that
 * match Code::Any make a call return false or skip the rest, so they do not reach the game. Before
 * init soundCount is 0 and m_enabled is false, so play refuses and the loops do nothing.
 */
#include "gamelib/SoundManager.h"

#include <algorithm>

#include "gamelib/GameLib.h"
#include "gamelib/GameScreen.h"

namespace tqm::gamelib {

using lang::DExceptionBase;
namespace Code = lang::DExceptionCode;

namespace {

// Passed with __LINE__ to throwException, so an IllegalArgument names the place it came from.
constexpr const char16_t* kSoundManagerSource = u"..\\..\\soundmanager\\gamelib\\SoundManager";
// Redraws that avoid repeating the previous pick; a group of one can never avoid it.
constexpr int32_t kMaxRedraws = 16;

// |value| mod count without the overflow of |INT_MIN|.
int32_t drawBelow(int32_t value, int32_t count) {
  // Worked case: for INT_MIN, 0u - 0x80000000u gives 2147483648, and 2147483648 % 3 is 2, where a
  // signed abs would overflow. count must be positive, and callers pass members of at least 1.
  const uint32_t magnitude =
      value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  return static_cast<int32_t>(magnitude % static_cast<uint32_t>(count));
}

}  // namespace

void SoundManager::init(DPtr<DObjectArrayOf<DString>> names, DPtr<lang::DintArray> types,
                        DPtr<lang::DintArray> groups, int32_t groupCount, bool cached) {
  // The budget is set only when caching. Uncached, m_cached is false, so the budget is never read.
  if (cached) m_cacheBudget = kCacheBudget;
  m_cached = cached;
  // The sizes are checked before the previous list is stopped.
  if (names->length != types->length)
    lang::throwException(Code::IllegalArgument, kSoundManagerSource, __LINE__);
  // Id -1 closes every loaded player of the previous list and stops all mixer sounds before the
  // arrays are replaced. On a first call m_players is null, so only stopAllSounds runs.
  stop(-1, false);
  const int32_t count = names->length;
  m_infos = new lang::DTypedArray<PlayerInfo>(count);
  m_players = new DObjectArrayOf<DPlayer>(count);
  for (int32_t i = 0; i < count; ++i) {
    DPtr<PlayerInfo> info = new PlayerInfo(types[i], groups[i]);
    info->fileName = findFile(DPtr<DString>(names[i]));
    // A missing file keeps size 0. The max turns a -1 size into 0, so a sound never adds negative
    // bytes to the budget.
    if (info->fileName) info->size = std::max(0, GameLib::getResourceSize(info->fileName));
    m_infos[i] = info;
  }
  // New int arrays start at 0, so with groupGate at 0 every group is refused until its allowance
  // is raised.
  groupAllowances = new lang::DintArray(groupCount);
  if (!cached)
    for (int32_t i = 0; i < count; ++i) loadPlayer(i);
  m_random = new util::DRandom();
  m_enabled = true;
  // Pick ordinals refer to the old list, so the avoid-repeat memory starts over.
  m_lastPick = -1;
}

DPtr<DString> SoundManager::findFile(const DPtr<DString>& name) {
  // ".wav" is tried first and wins when both files exist. A size query that throws counts as no
  // file.
  for (const char16_t* extension : {u".wav", u".mod"}) {
    DPtr<DString> fileName = name + extension;
    try {
      if (GameLib::getResourceSize(fileName) != -1) return fileName;
    } catch (const DExceptionBase& e) {
      if (!e.matches(Code::Any)) throw;
    }
  }
  return nullptr;
}

int32_t SoundManager::soundCount() const { return m_infos ? m_infos->length : 0; }

// Recounted on each call, by walking all sounds.
int32_t SoundManager::cachedBytes() const {
  int32_t used = 0;
  for (int32_t i = 0; i < soundCount(); ++i)
    if (m_players[i]) used += m_infos[i]->size;
  return used;
}

void SoundManager::loadPlayers(int32_t id, bool byGroup) {
  for (int32_t i = 0; i < soundCount(); ++i) {
    // Sounds already loaded are skipped. A sound too big for the space left is passed over, but a
    // smaller one later in the list may still fit.
    if (m_players[i] || !isSelected(i, id, byGroup)) continue;
    // A size may be as large as an entry can claim: subtracting cannot overflow.
    if (!m_cached || m_infos[i]->size <= m_cacheBudget - cachedBytes())
      m_players[i] = createPlayer(*m_infos[i]);
  }
}

bool SoundManager::loadPlayer(int32_t index) {
  DPtr<PlayerInfo> info = m_infos[index];
  if (m_cached) {
    int32_t used = cachedBytes();
    // Example: budget 512000, used 500000, size 30000. Then 530000 exceeds the budget, so
    // freeCache is asked for 18000. If it frees 20000, 32000 is left and the load goes ahead. If
    // every player is playing, 12000 is left and the call returns false.
    if (used + info->size > m_cacheBudget) used -= freeCache(used - m_cacheBudget + info->size);
    if (m_cacheBudget - used < info->size) return false;
  }
  m_players[index] = createPlayer(*info);
  // Also false when createPlayer gives null: no file, or a damaged one.
  return static_cast<bool>(m_players[index]);
}

DPtr<DPlayer> SoundManager::createPlayer(PlayerInfo& info) {
  const DPtr<DString> fileName = info.fileName;
  if (!fileName) return nullptr;
  DPtr<DString> contentType;
  if (fileName->endsWith(u".wav"))
    contentType = u"audio/x-wav";
  else if (fileName->endsWith(u".mod"))
    contentType = u"audio/mod";
  else
    return nullptr;
  DPtr<DPlayer> player;
  try {
    player = m_media.createPlayer(GameLib::loadResource(fileName), contentType);
    // prefetch is inside the try, so a decode failure there is handled like a failing load.
    if (player) player->prefetch();
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
    // A sound the data holds but that cannot be read or decoded is named once; from then on the
    // game goes on as without it.
    GameLib::tellDamagedEntry(GameLib::resourceEntry(fileName));
    info.fileName = nullptr;
    info.size = 0;
    return nullptr;
  }
  return player;
}

int32_t SoundManager::freeCache(int32_t needed) {
  int32_t freed = 0;
  // Each pass drops one idle player: the smallest lastStart, and on a tie the larger size.
  // Example: A (lastStart 0, 10000), B (lastStart 0, 40000) and C (lastStart 500). B goes first,
  // then A.
  while (freed < needed) {
    int32_t candidate = -1;
    for (int32_t i = 0; i < soundCount(); ++i) {
      if (!m_players[i] || m_players[i]->isPlaying()) continue;
      if (candidate < 0) {
        candidate = i;
        continue;
      }
      const PlayerInfo& best = *m_infos[candidate];
      const PlayerInfo& other = *m_infos[i];
      if (other.lastStart < best.lastStart ||
          (other.lastStart == best.lastStart && other.size > best.size))
        candidate = i;
    }
    // Only playing players are left, so freed may end below needed.
    if (candidate < 0) break;
    m_players[candidate] = nullptr;
    freed += m_infos[candidate]->size;
  }
  return freed;
}

bool SoundManager::play(int32_t index, bool loop, int32_t pan) {
  if (!m_enabled || !m_infos || !m_players || index < 0 || index >= soundCount()) return false;
  DPtr<PlayerInfo> info = m_infos[index];
  // While groupGate is non-zero the allowances are not consulted. This method never changes them.
  if (groupGate == 0 && groupAllowances[info->group] < 1) return false;
  try {
    // The sound's own slot is null here, so freeCache cannot drop the player about to be used. If
    // start or setPan throws, lastStart stays as it was and false is returned.
    if (!m_players[index] && !loadPlayer(index)) return false;
    DPtr<DPlayer> player = m_players[index];
    // A loop count of -1 repeats without end.
    player->setLoopCount(loop ? -1 : 1);
    player->start();
    // The ball's pan formula reaches 128 at the right edge.
    player->setPan(std::clamp(pan, -128, 127));
    // Read by freeCache to rank players for eviction.
    info->lastStart = now();
    return true;
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
    return false;
  }
}

bool SoundManager::playRandom(int32_t group, bool avoidRepeat, int32_t pan) {
  if (!m_enabled) return false;
  int32_t members = 0;
  for (int32_t i = 0; i < soundCount(); ++i)
    if (isSelected(i, group, true)) ++members;
  if (members == 0) return false;
  // The first draw comes from GameScreen::s_random and the redraws from m_random. Example: 3
  // members and nextInt -7 give 7 % 3 = 1, so pick 2, the second member.
  int32_t pick = drawBelow(GameScreen::s_random->nextInt(), members) + 1;
  if (avoidRepeat) {
    // After 16 redraws the repeat is played anyway. With two members that happens with odds of 1
    // in 65536.
    for (int32_t redraw = 0; pick == m_lastPick && redraw < kMaxRedraws; ++redraw)
      pick = drawBelow(m_random->nextInt(), members) + 1;
    m_lastPick = pick;
  }
  for (int32_t i = 0, ordinal = 0; i < soundCount(); ++i)
    if (isSelected(i, group, true) && ++ordinal == pick) return play(i, false, pan);
  return false;
}

bool SoundManager::isSelected(int32_t index, int32_t id, bool byGroup) const {
  // -1 matches without reading m_infos.
  if (id == -1) return true;
  const PlayerInfo& info = *m_infos[index];
  return (byGroup ? info.group : info.type) == id;
}

template <class Action>
void SoundManager::forEachSelected(int32_t id, bool byGroup, Action action) {
  try {
    // A throwing action ends the walk, so the players after it are left untouched.
    for (int32_t i = 0; i < soundCount(); ++i)
      if (m_players && m_players[i] && isSelected(i, id, byGroup)) action(i, m_players[i]);
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
  }
}

void SoundManager::stop(int32_t id, bool byGroup) {
  forEachSelected(id, byGroup,
                  [&](int32_t, DPtr<DPlayer> player) { m_media.closePlayersOf(player); });
  // Only the all-sounds stop also silences the mixer.
  if (id != -1) return;
  try {
    m_media.stopAllSounds();
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
  }
}

void SoundManager::pause(int32_t id, bool byGroup) {
  forEachSelected(id, byGroup,
                  [&](int32_t, DPtr<DPlayer> player) { m_media.stopPlayersOf(player); });
}

void SoundManager::resume(int32_t id, bool byGroup) {
  forEachSelected(id, byGroup, [&](int32_t index, DPtr<DPlayer> player) {
    // With -1 every loaded player is started again. Otherwise only paused ones are.
    if (id == -1 || isPlayerPaused(index)) m_media.startPlayersOf(player);
  });
}

bool SoundManager::isPlaying(int32_t id, bool byGroup) {
  bool playing = false;
  forEachSelected(id, byGroup,
                  [&](int32_t, DPtr<DPlayer> player) { playing = playing || player->isPlaying(); });
  return playing;
}

bool SoundManager::isPlayerStarted(int32_t index) {
  if (!m_players || index < 0 || index >= soundCount() || !m_players[index]) return false;
  return m_players[index]->isPlaying();
}

bool SoundManager::isPlayerPaused(int32_t index) {
  if (!m_players || index < 0 || index >= soundCount() || !m_players[index]) return false;
  DPtr<DPlayer> player = m_players[index];
  // A player never started, or at time 0, does not count as paused.
  return !player->isPlaying() && player->getMediaTime() != 0;
}

void SoundManager::setSoundVolume(int32_t volume) {
  // Example: 60 + 7 becomes 64.
  m_media.setSfxVolume(std::clamp(volume, 0, kMaxVolume));
}

void SoundManager::setMusicVolume(int32_t volume) {
  m_media.setMusicVolume(std::clamp(volume, 0, kMaxVolume));
}

int32_t SoundManager::getSoundVolume() { return m_media.getSfxVolume(); }

int32_t SoundManager::getMusicVolume() { return m_media.getMusicVolume(); }

void SoundManager::disableSound() {
  if (!m_enabled) return;
  savedSoundVolume = m_media.getSfxVolume();
  savedMusicVolume = m_media.getMusicVolume();
  m_enabled = false;
  m_media.setSfxVolume(0);
  m_media.setMusicVolume(0);
}

void SoundManager::enableSound() {
  m_enabled = true;
  // The saved values are public, so only the upper bound is applied here.
  m_media.setSfxVolume(std::min(savedSoundVolume, kMaxVolume));
  m_media.setMusicVolume(std::min(savedMusicVolume, kMaxVolume));
}

}  // namespace tqm::gamelib
