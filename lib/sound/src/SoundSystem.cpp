/*
 * Owns the output device and two channel pools, music first and effects second, and numbers
 * channels across both: music takes 0 to musicCount-1 and effects follow. init opens the device
 * with fillCallback routed to mix, then allocates the pools, tables and mixing accumulators;
 * shutdown closes the device and frees them. Play, stop and channel searches hold the device lock
 * so they never overlap a buffer fill on the mixing thread. Changing a master volume makes each
 * channel reapply its own volume.
 */
#include "sound/SoundSystem.h"

#include <algorithm>
#include <new>

#include "sound/SoundModule.h"
#include "sound/SoundSample.h"
#include "sound/WaveOutDevice.h"

namespace sound {

namespace {

constexpr uint32_t kMinMusicChannels = 1;
constexpr uint32_t kMaxMusicChannels = 64;
constexpr uint32_t kMinSfxChannels = 8;
constexpr uint32_t kMaxSfxChannels = 128;
// Without kPlayAnyFreeChannel, the low 16 bits of the flags name the channel wanted.
constexpr uint32_t kChannelIndexMask = 0xFFFF;

// Negative or too-large values mean full volume: -1 and kMaxVolume + 1 both give kMaxVolume.
uint32_t masterVolume(int volume) {
  return volume < 0 || volume > static_cast<int>(kMaxVolume) ? kMaxVolume
                                                             : static_cast<uint32_t>(volume);
}

// Effective volumes follow a new master volume.
template <class Channel>
void refreshVolumes(Channel* channels, uint32_t count) {
  // Setting each channel's own volume again recomputes its effective volume against the new
  // master.
  for (uint32_t i = 0; i < count; ++i) channels[i].setVolume(channels[i].getVolume());
}

}  // namespace

SoundSystem::SoundSystem() = default;

SoundSystem::~SoundSystem() { shutdown(); }

int SoundSystem::init(uint32_t frequency, int bits, int stereo, uint32_t musicChannels,
                      uint32_t sfxChannels) {
  if (m_open) return kSoundAlreadyOpen;
  m_device.reset(new (std::nothrow) WaveOutDevice());
  if (!m_device) return kSoundNoDevice;
  // 8 bits selects unsigned 8-bit and any other value signed 16-bit; only a stereo value of
  // exactly 1 gives two channels.
  const SoundFormat format{frequency, bits == 8 ? kFormatUnsigned8 : kFormatSigned16,
                           stereo == 1 ? 2u : 1u};
  // The multiplication is done in 64 bits: 100 ms at 22050 Hz gives 2205 frames.
  const auto latencyFrames = static_cast<uint32_t>(uint64_t{m_bufferMs} * frequency / 1000);
  int result = m_device->open(&format, latencyFrames, &SoundSystem::fillCallback, this);
  if (result != kSoundOk) return result;

  m_frequency = frequency;
  m_stereo = format.channels == 2;
  m_sixteenBit = bits != 8;
  // Counts are clamped, so 0 music channels become 1 and 200 effect channels become 128.
  m_musicChannelCount = std::clamp(musicChannels, kMinMusicChannels, kMaxMusicChannels);
  m_sfxChannelCount = std::clamp(sfxChannels, kMinSfxChannels, kMaxSfxChannels);
  m_tables.reset(new (std::nothrow) PeriodTables);
  m_musicChannels.reset(new (std::nothrow) ModChannel[m_musicChannelCount]);
  m_activeMusic.reset(new (std::nothrow) ModChannel*[m_musicChannelCount]);
  m_sfxChannels.reset(new (std::nothrow) SfxVoice[m_sfxChannelCount]);
  m_activeSfx.reset(new (std::nothrow) SfxVoice*[m_sfxChannelCount]);
  m_accumulators.reset(new (std::nothrow) int32_t[4 * kMixChunkFrames]);
  if (!m_tables || !m_musicChannels || !m_activeMusic || !m_sfxChannels || !m_activeSfx ||
      !m_accumulators) {
    // The device is open by now: a failed init must not leave it running.
    m_device->close();
    freeChannels();
    return kSoundNoMemory;
  }
  // The period tables depend on the output rate, so they are built only once it is known.
  m_tables->build(frequency);
  for (uint32_t i = 0; i < m_musicChannelCount; ++i) m_musicChannels[i].attach(this);
  for (uint32_t i = 0; i < m_sfxChannelCount; ++i) m_sfxChannels[i].attach(this);
  m_musicVolume = kMaxVolume;
  m_sfxVolume = kMaxVolume;
  // The device opens paused; playback starts only here, once every channel is attached.
  m_device->resume();
  m_open = true;
  return kSoundOk;
}

// Counts are zeroed with the arrays so later loops over the pools run zero times.
void SoundSystem::freeChannels() {
  m_musicChannels.reset();
  m_activeMusic.reset();
  m_sfxChannels.reset();
  m_activeSfx.reset();
  m_accumulators.reset();
  m_tables.reset();
  m_musicChannelCount = 0;
  m_sfxChannelCount = 0;
}

// Can run more than once: the destructor calls it again, and a second call only resets empty
// pointers.
int SoundSystem::shutdown() {
  if (m_open) {
    m_device->close();
    m_open = false;
  }
  m_device.reset();
  freeChannels();
  return kSoundOk;
}

// Returns an effect channel index or -1.
int SoundSystem::findFreeSfxChannel(const SoundSample& sample, uint32_t flags) {
  const int32_t limit = sample.maxInstances;
  if (flags & kPlayAnyFreeChannel) {
    // Unlimited: the first free channel. Limited: the walk goes on to count this sample's
    // instances, and the last free channel is the one taken.
    int candidate = -1;
    int32_t instances = 0;
    for (uint32_t i = 0; i < m_sfxChannelCount; ++i) {
      const SfxVoice& voice = m_sfxChannels[i];
      if (voice.isFree()) {
        candidate = static_cast<int>(i);
        if (limit == -1) break;
      } else if (voice.plays(sample.data())) {
        ++instances;
      }
    }
    // With a limit of 2 and two channels already playing this sample's data, -1 comes back even
    // though a channel is free.
    if (candidate < 0 || (limit != -1 && instances >= limit)) return -1;
    return candidate;
  }
  const uint32_t index = flags & kChannelIndexMask;
  if (index >= m_sfxChannelCount || !m_sfxChannels[index].isFree()) return -1;
  // On this path the limit is compared with the count of every busy effect channel: a limit of 3
  // with three busy channels refuses.
  if (limit != -1) {
    int32_t busy = 0;
    for (uint32_t i = 0; i < m_sfxChannelCount; ++i) {
      if (!m_sfxChannels[i].isFree() && ++busy >= limit) return -1;
    }
  }
  return static_cast<int>(index);
}

int SoundSystem::playSfx(const SoundSample& sample, uint32_t flags) {
  // A closed system or a sample with no data gets no channel, before any lock is taken.
  if (!m_open || !sample.data()) return kSoundNoChannel;
  SoundDeviceLock guard(*m_device);
  int index = findFreeSfxChannel(sample, flags);
  if (index < 0) return kSoundNoChannel;
  m_sfxChannels[index].play(sample, (flags & kPlayPaused) != 0);
  // Effect numbers follow the music ones: with 8 music channels, effect slot 2 is channel 10, and
  // getChannel maps it back.
  return static_cast<int>(m_musicChannelCount) + index;
}

int SoundSystem::findFreeMusicChannel(uint32_t flags) {
  if (flags & kPlayAnyFreeChannel) {
    for (uint32_t i = 0; i < m_musicChannelCount; ++i) {
      if (m_musicChannels[i].isFree()) return static_cast<int>(i);
    }
    return -1;
  }
  const uint32_t index = flags & kChannelIndexMask;
  if (index >= m_musicChannelCount || !m_musicChannels[index].isFree()) return -1;
  return static_cast<int>(index);
}

int SoundSystem::playMod(const SoundModule& module, uint32_t flags) {
  const uint32_t tracks = module.layout().tracks;
  // A module must have between 1 and kMaxModTracks tracks.
  if (!m_open || !module.data() || tracks == 0 || tracks > kMaxModTracks) return kSoundNoChannel;
  SoundDeviceLock guard(*m_device);
  int index = findFreeMusicChannel(flags);
  if (index < 0) return kSoundNoChannel;
  m_musicChannels[index].play(module, (flags & kPlayPaused) != 0);
  return index;
}

void SoundSystem::stopAllSfx() {
  if (!m_open) return;
  SoundDeviceLock guard(*m_device);
  for (uint32_t i = 0; i < m_sfxChannelCount; ++i) m_sfxChannels[i].stop();
}

void SoundSystem::stopAllMusic() {
  if (!m_open) return;
  SoundDeviceLock guard(*m_device);
  for (uint32_t i = 0; i < m_musicChannelCount; ++i) m_musicChannels[i].stop();
}

// Only the output stops; channels keep their positions and states.
void SoundSystem::pauseDevice() {
  if (m_open) m_device->pause();
}

void SoundSystem::resumeDevice() {
  if (m_open) m_device->resume();
}

void SoundSystem::setSfxVolume(int volume) {
  m_sfxVolume = masterVolume(volume);
  refreshVolumes(m_sfxChannels.get(), m_sfxChannelCount);
}

void SoundSystem::setMusicVolume(int volume) {
  m_musicVolume = masterVolume(volume);
  refreshVolumes(m_musicChannels.get(), m_musicChannelCount);
}

SoundChannel* SoundSystem::getChannel(int number) {
  if (number < 0) return nullptr;
  auto index = static_cast<uint32_t>(number);
  if (index < m_musicChannelCount) return &m_musicChannels[index];
  // Negative numbers were rejected above, so the unsigned index simply moves past the music pool.
  index -= m_musicChannelCount;
  if (index < m_sfxChannelCount) return &m_sfxChannels[index];
  return nullptr;
}

// The device calls back with the pointer that init passed as user data, which is this system.
void SoundSystem::fillCallback(void* user, uint8_t* buffer, uint32_t byteLength) {
  if (user) static_cast<SoundSystem*>(user)->mix(buffer, byteLength);
}

}  // namespace sound
