#pragma once
// The media layer's one sound system: started from the system properties on first use, shared by
// every player, shut down by the host.
#include <cstdint>

namespace sound {
class SoundChannel;
class SoundSystem;
}  // namespace sound

namespace tqm::media {

// 1 when output is ready, 0 when no output could be opened. Once ready, later calls return 1 at
// once.
int32_t initSoundSystem();
// Releases the channel table and the sound system; the next use starts them again.
void shutdownSoundSystem();
void stopAllSounds();
// 0..64; anything else is 64.
void setSfxVolume(int32_t volume);
void setMusicVolume(int32_t volume);
// 0 without a sound system.
int32_t getSfxVolume();
int32_t getMusicVolume();
void pauseSoundSystem();
void resumeSoundSystem();

bool isSoundInitialized();
// Starts the sound system unless it is ready or an attempt failed since the last shutdown: with
// no output device, every sound of the game would otherwise try the device again.
bool ensureSoundSystem();
// Null before the first start and after a shutdown; closed while no output could be opened.
sound::SoundSystem* soundSystem();
// Null without a sound system or for a number that names no channel.
sound::SoundChannel* mixerChannel(int32_t number);

}  // namespace tqm::media
