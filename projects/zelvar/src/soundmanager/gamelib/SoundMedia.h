#pragma once
// The media layer as the sound manager uses it: players by content type, the channel-table
// operations on every copy of a player, and the mixer's volumes. The manager works on the
// runtime's media layer; tests give it a recording one.
#include <cstdint>

#include "common/io/DInputStream.h"
#include "common/microedition/media/DPlayer.h"

namespace tqm::gamelib {

using lang::DPtr;
using lang::DString;
using media::DPlayer;

class SoundMedia {
 public:
  // The runtime's DManager and mixer.
  static SoundMedia& mixer();

  virtual DPtr<DPlayer> createPlayer(DPtr<io::DInputStream> data, DPtr<DString> contentType) = 0;
  virtual void closePlayersOf(DPtr<DPlayer> player) = 0;
  virtual void stopPlayersOf(DPtr<DPlayer> player) = 0;
  virtual void startPlayersOf(DPtr<DPlayer> player) = 0;
  virtual void stopAllSounds() = 0;
  virtual void setSfxVolume(int32_t volume) = 0;
  virtual void setMusicVolume(int32_t volume) = 0;
  virtual int32_t getSfxVolume() = 0;
  virtual int32_t getMusicVolume() = 0;

 protected:
  ~SoundMedia() = default;
};

}  // namespace tqm::gamelib
