#pragma once
// Creates players by content type, and finds every copy of one sound in the channel table.
#include "common/microedition/media/DPlayer.h"

namespace tqm::media {

class DManager {
 public:
  // "audio/x-wav" or "audio/mod" (exact); null for any other type. Starts the sound system
  // first when it is not running.
  static DPtr<DPlayer> createPlayer(DPtr<io::DInputStream> stream, DPtr<DString> contentType);

  // Each acts on every player in the channel table that plays the same sound as `player`.
  // Stops them and frees their channels.
  static void closePlayersOf(DPtr<DPlayer> player);
  // Stops them; their channels stay reserved.
  static void stopPlayersOf(DPtr<DPlayer> player);
  // Resumes those that were stopped on their reserved channels.
  static void startPlayersOf(DPtr<DPlayer> player);

 private:
  // Runs action(entry, channel number) on each such player.
  template <class Action>
  static void forEachCopy(const DPtr<DPlayer>& player, Action action);
};

}  // namespace tqm::media
