#pragma once
// Every sound of the game: a fixed list of named sounds, each with a type and a group. Players
// are made on first play within a budget of resource bytes; when the budget is short the idle
// player started longest ago goes first, and a playing one never. Sounds are played, stopped,
// paused and resumed singly, by type or by group; a group's members can be drawn at random.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DTypedArray.h"
#include "common/util/DRandom.h"
#include "gamelib/PlayerInfo.h"
#include "gamelib/SoundMedia.h"

namespace tqm::gamelib {

using lang::DObjectArrayOf;

class SoundManager : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(SoundManager)

  static constexpr int32_t kCacheBudget = 512000;
  static constexpr int32_t kMaxVolume = 64;

  SoundManager() : SoundManager(SoundMedia::mixer()) {}
  explicit SoundManager(SoundMedia& media) : m_media(media) {}

  // Builds the list: sound i is names[i] + ".wav", else + ".mod". Cached, players are made on
  // first play within the budget; otherwise all are made now. Always leaves sound enabled.
  void init(DPtr<DObjectArrayOf<DString>> names, DPtr<lang::DintArray> types,
            DPtr<lang::DintArray> groups, int32_t groupCount, bool cached);

  // Makes the players of the selected sounds (as stop selects them) that fit the budget beside
  // those made, so that their first play reads and decodes nothing; none is dropped for them.
  void loadPlayers(int32_t id, bool byGroup);

  // Pan -128 (left) .. 127 (right). True when the player started.
  bool play(int32_t index, bool loop, int32_t pan);
  // Plays one member of the group (-1: of all sounds) once; with avoidRepeat never the one the
  // previous such draw played, when the group has another.
  bool playRandom(int32_t group, bool avoidRepeat, int32_t pan);

  // Each selects the loaded sounds of group `id` (byGroup) or of type `id`; -1 selects all.
  void stop(int32_t id, bool byGroup);
  void pause(int32_t id, bool byGroup);
  void resume(int32_t id, bool byGroup);
  bool isPlaying(int32_t id, bool byGroup);
  bool isGroupPlaying(int32_t group) { return isPlaying(group, true); }
  bool isPlayerStarted(int32_t index);
  bool isPlayerPaused(int32_t index);

  // Clamped to 0..64.
  void setSoundVolume(int32_t volume);
  void setMusicVolume(int32_t volume);
  int32_t getSoundVolume();
  int32_t getMusicVolume();

  // Mutes the mixer and remembers its volumes; a second call keeps the first ones.
  void disableSound();
  // Restores the remembered volumes; stopped sounds stay stopped.
  void enableSound();

  bool isEnabled() const { return m_enabled; }
  // The source of the redraws that avoid a repeat; made by init, reseeded by tests.
  const DPtr<util::DRandom>& getRandom() const { return m_random; }

  // The volumes enableSound restores; the settings record reads and fills them while sound is
  // off.
  int32_t savedSoundVolume = 0;
  int32_t savedMusicVolume = 0;
  // While 0, play refuses sounds whose group allowance is below 1.
  int8_t groupGate = 1;
  DPtr<lang::DintArray> groupAllowances;  // one per group, 0 after init

 private:
  int32_t soundCount() const;
  bool isSelected(int32_t index, int32_t id, bool byGroup) const;
  // Runs `action` on the player of every selected loaded sound.
  template <class Action>
  void forEachSelected(int32_t id, bool byGroup, Action action);
  DPtr<DString> findFile(const DPtr<DString>& name);
  // The resource bytes of the players made.
  int32_t cachedBytes() const;
  bool loadPlayer(int32_t index);
  // Null when the sound has no file, or when its file cannot be read or decoded: that is told
  // to the player (GameLib::tellDamagedEntry) and the sound counts as having no file.
  DPtr<DPlayer> createPlayer(PlayerInfo& info);
  // Drops idle players, the one started longest ago first, until `needed` bytes are free or
  // none is left; the bytes freed.
  int32_t freeCache(int32_t needed);

  SoundMedia& m_media;
  bool m_enabled = false;
  int32_t m_lastPick = -1;
  bool m_cached = false;
  int32_t m_cacheBudget = 0;
  DPtr<util::DRandom> m_random;
  DPtr<lang::DTypedArray<PlayerInfo>> m_infos;
  DPtr<DObjectArrayOf<DPlayer>> m_players;
};

}  // namespace tqm::gamelib
