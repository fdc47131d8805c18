#include "common/microedition/media/MediaSound.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "common/microedition/media/ChannelTable.h"
#include "sound/SoundSystem.h"
#include "win/lang/DSystem.h"

namespace tqm::media {

namespace {

constexpr int32_t kStartVolume = 32;

sound::SoundSystem* g_system = nullptr;
bool g_initialized = false;
bool g_initFailed = false;

int32_t intProperty(const char16_t* key) {
  return lang::DSystem::getIntProperty(key);
}

struct OutputRequest {
  int32_t bits;
  int32_t music;
  int32_t sfx;

  bool openAt(int32_t frequency, bool stereo) const {
    return g_system->init(static_cast<uint32_t>(frequency), bits, stereo ? 1 : 0,
                          static_cast<uint32_t>(music),
                          static_cast<uint32_t>(sfx)) == sound::kSoundOk;
  }

  // The rates of "sound.frequency.1" to "sound.frequency.3", in that order.
  bool openAtFallbackRates(bool stereo) const {
    for (char16_t n = u'1'; n <= u'3'; ++n) {
      std::u16string key = u"sound.frequency.";
      key += n;
      if (openAt(intProperty(key.c_str()), stereo)) return true;
    }
    return false;
  }
};

// A device left open at exit would keep its mixing thread running into static destruction.
// Registered after the first start, so it runs before anything that start set up goes away.
void shutdownAtExit() {
  static const bool registered = (std::atexit(shutdownSoundSystem), true);
  (void)registered;
}

}  // namespace

int32_t initSoundSystem() {
  if (g_initialized) return 1;
  const bool stereo = intProperty(u"sound.stereo") != 0;
  const int32_t frequency = intProperty(u"sound.frequency");
  const OutputRequest request{intProperty(u"sound.bps"), intProperty(u"sound.music_channels"),
                              intProperty(u"sound.sfx_channels")};
  if (!g_system) g_system = new sound::SoundSystem();
  const bool ready = request.openAt(frequency, stereo) || request.openAtFallbackRates(true) ||
                     request.openAtFallbackRates(false);
  shutdownAtExit();
  // Also without a device: the volumes read back then are what the player's settings keep.
  setMusicVolume(kStartVolume);
  setSfxVolume(kStartVolume);
  if (!ready) {
    g_initFailed = true;
    return 0;
  }
  // The mixer's counts, not the properties: it clamps them, and every channel number it hands
  // out must have a slot.
  resetChannelTable(
      static_cast<int32_t>(g_system->getMusicChannelCount() + g_system->getSfxChannelCount()));
  g_initialized = true;
  g_initFailed = false;
  return 1;
}

void shutdownSoundSystem() {
  // Players go first: the channels they stand for belong to the system.
  releaseChannelTable();
  delete std::exchange(g_system, nullptr);
  g_initialized = false;
  g_initFailed = false;
}

void stopAllSounds() {
  if (!g_system) return;
  g_system->stopAllSfx();
  g_system->stopAllMusic();
}

void setSfxVolume(int32_t volume) {
  if (g_system) g_system->setSfxVolume(volume);
}

void setMusicVolume(int32_t volume) {
  if (g_system) g_system->setMusicVolume(volume);
}

int32_t getSfxVolume() { return g_system ? static_cast<int32_t>(g_system->getSfxVolume()) : 0; }

int32_t getMusicVolume() { return g_system ? static_cast<int32_t>(g_system->getMusicVolume()) : 0; }

void pauseSoundSystem() {
  if (g_system) g_system->pauseDevice();
}

void resumeSoundSystem() {
  if (g_system) g_system->resumeDevice();
}

bool isSoundInitialized() { return g_initialized; }

bool ensureSoundSystem() {
  if (!g_initialized && !g_initFailed) initSoundSystem();
  return g_initialized;
}

sound::SoundSystem* soundSystem() { return g_system; }

sound::SoundChannel* mixerChannel(int32_t number) {
  return g_system ? g_system->getChannel(number) : nullptr;
}

}  // namespace tqm::media
