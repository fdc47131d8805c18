/*
 * Adapts the runtime's DManager and mixer functions to the SoundMedia interface. Each override
 * passes its arguments straight to the matching call. SoundMedia::mixer hands out one shared
 * instance, which SoundManager's default constructor uses.
 */
#include "gamelib/SoundMedia.h"

#include "common/microedition/media/DManager.h"
#include "common/microedition/media/MediaSound.h"

namespace tqm::gamelib {

namespace {

class MixerMedia final : public SoundMedia {
 public:
  DPtr<DPlayer> createPlayer(DPtr<io::DInputStream> data, DPtr<DString> contentType) override {
    return media::DManager::createPlayer(std::move(data), std::move(contentType));
  }
  void closePlayersOf(DPtr<DPlayer> player) override {
    media::DManager::closePlayersOf(std::move(player));
  }
  void stopPlayersOf(DPtr<DPlayer> player) override {
    media::DManager::stopPlayersOf(std::move(player));
  }
  void startPlayersOf(DPtr<DPlayer> player) override {
    media::DManager::startPlayersOf(std::move(player));
  }
  void stopAllSounds() override { media::stopAllSounds(); }
  void setSfxVolume(int32_t volume) override { media::setSfxVolume(volume); }
  void setMusicVolume(int32_t volume) override { media::setMusicVolume(volume); }
  int32_t getSfxVolume() override { return media::getSfxVolume(); }
  int32_t getMusicVolume() override { return media::getMusicVolume(); }
};

}  // namespace

SoundMedia& SoundMedia::mixer() {
  // Built on first call and shared by every default-built SoundManager. The base destructor is
  // protected, so it cannot be deleted through a SoundMedia reference.
  static MixerMedia media;
  return media;
}

}  // namespace tqm::gamelib
