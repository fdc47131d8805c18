#pragma once
// What the WAV and the MOD player do alike: a started player owns one mixer channel and stands in
// the channel table under its number; a stopped one keeps the channel paused and reserved.
#include "common/microedition/media/DPlayer.h"

namespace sound {
class SoundChannel;
}

namespace tqm::media {

class DMixerPlayer;

// What sets one class of player apart.
struct MixerPlayerTraits {
  int32_t kind;
  const char16_t* contentType;
  const char16_t* sourceFile;  // named by the class's exceptions
  int32_t closedRealizeLine;
  DPlayerSource* (*newSource)();
  DMixerPlayer* (*newPlayer)();  // of the same class, without a stream
  bool (*acceptsMediaTime)(int64_t time);
};

class DMixerPlayer : public DPlayer {
 public:
  void close() override;
  DPtr<DString> getContentType() override;
  int32_t getState() override;
  void prefetch() override;
  void realize() override;
  void setLoopCount(int32_t count) override;
  DPtr<DPlayer> start() override;
  void stop() override;
  int64_t getMediaTime() override;
  int64_t setMediaTime(int64_t time) override;
  int32_t getVolume() override;
  void setVolume(int32_t volume) override;

 protected:
  DMixerPlayer(const MixerPlayerTraits& traits, DPtr<io::DInputStream> stream);

  // isPlaying of both classes: a channel that ended or paused, or a slot that another player
  // took, sends the player back to prefetched without a channel. What an empty slot means is
  // the caller's choice.
  bool ownsPlayingChannel(bool emptySlotEndsPlay);
  // The channel of a player that plays or keeps one reserved; null otherwise.
  sound::SoundChannel* reservedChannel();

 private:
  void loadSource();
  // Fills the empty places of the kind's pool of copies, so that a sound started again while it
  // plays makes no new player.
  void makeCopies();
  DPtr<DPlayer> startCopy();
  // A pooled copy that neither plays nor keeps a channel (its sound ended or was rewound, or
  // another player took its paused channel), to play any sound of the kind; null when every
  // copy is busy.
  DMixerPlayer* idleCopy();
  bool resumeReservedChannel();
  bool playOnFreeChannel();
  // Stops the channel and empties its slot only while this player still holds it.
  void releaseReservation();
  bool holdsChannelSlot() const;
  void leaveChannel();

  const MixerPlayerTraits& m_traits;
};

}  // namespace tqm::media
