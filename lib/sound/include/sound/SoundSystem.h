#pragma once
// The sound library's core: an output device, music channels that each play a MOD module and
// effect channels that each play a PCM sample, summed by the mixer into every device buffer.
// Channel numbers: music channels 0..music count - 1, effect channels after them.
#include <cstdint>
#include <memory>

#include "sound/ModChannel.h"
#include "sound/PeriodTables.h"
#include "sound/SfxVoice.h"
#include "sound/SoundDevice.h"

namespace sound {

class SoundModule;
class SoundSample;

// playSfx / playMod flags.
inline constexpr uint32_t kPlayAnyFreeChannel = 0x10000000;  // else the low 16 bits name one
inline constexpr uint32_t kPlayPaused = 0x20000000;

class SoundSystem {
 public:
  SoundSystem();
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // bits 8: 8-bit unsigned output, else 16-bit signed; stereo 1: two channels, else one.
  // Music channels are clamped to 1..64, effect channels to 8..128.
  int init(uint32_t frequency, int bits, int stereo, uint32_t musicChannels,
           uint32_t sfxChannels);
  int shutdown();
  bool isOpen() const { return m_open; }

  // The channel number, or kSoundNoChannel.
  int playSfx(const SoundSample& sample, uint32_t flags);
  int playMod(const SoundModule& module, uint32_t flags);
  void stopAllSfx();
  void stopAllMusic();
  void pauseDevice();
  void resumeDevice();

  // Outside 0..64 means 64. Every channel of the kind follows.
  void setSfxVolume(int volume);
  void setMusicVolume(int volume);
  uint32_t getSfxVolume() const { return m_sfxVolume; }
  uint32_t getMusicVolume() const { return m_musicVolume; }

  // Null for a number that names no channel.
  SoundChannel* getChannel(int number);
  uint32_t getMusicChannelCount() const { return m_musicChannelCount; }
  uint32_t getSfxChannelCount() const { return m_sfxChannelCount; }

  // The device's fill function; `user` is the SoundSystem.
  static void fillCallback(void* user, uint8_t* buffer, uint32_t byteLength);
  // Sums every playing channel into `byteLength` bytes of output. Device lock held.
  void mix(uint8_t* buffer, uint32_t byteLength);

  SoundDevice& device() { return *m_device; }
  const PeriodTables& periodTables() const { return *m_tables; }
  uint32_t frequency() const { return m_frequency; }

 private:
  static constexpr uint32_t kMixChunkFrames = 1024;

  void freeChannels();
  int findFreeSfxChannel(const SoundSample& sample, uint32_t flags);
  int findFreeMusicChannel(uint32_t flags);
  void writeOutput(uint8_t* buffer, uint32_t frames) const;

  std::unique_ptr<SoundDevice> m_device;
  bool m_open = false;
  uint32_t m_musicChannelCount = 0;
  std::unique_ptr<ModChannel[]> m_musicChannels;
  std::unique_ptr<ModChannel*[]> m_activeMusic;
  uint32_t m_sfxChannelCount = 0;
  std::unique_ptr<SfxVoice[]> m_sfxChannels;
  std::unique_ptr<SfxVoice*[]> m_activeSfx;
  std::unique_ptr<PeriodTables> m_tables;
  std::unique_ptr<int32_t[]> m_accumulators;  // music left, right, effects left, right
  uint32_t m_musicVolume = 0;
  uint32_t m_sfxVolume = 0;
  uint32_t m_frequency = 0;
  bool m_stereo = false;
  bool m_sixteenBit = false;
  uint32_t m_bufferMs = 180;
};

}  // namespace sound
