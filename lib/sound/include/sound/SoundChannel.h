#pragma once
// What music and effect channels share. The owner's thread changes volume, pan, loop and the
// play state without the device lock while the mixing thread reads them, hence the atomics.
#include <atomic>
#include <cstdint>

namespace sound {

// Full volume of a channel, a module track and the master volumes.
inline constexpr uint32_t kMaxVolume = 64;

class SoundSystem;

class SoundChannel {
 public:
  SoundChannel() = default;
  virtual ~SoundChannel() = default;
  SoundChannel(const SoundChannel&) = delete;
  SoundChannel& operator=(const SoundChannel&) = delete;

  virtual void setVolume(int volume) = 0;
  virtual void setPan(int pan) = 0;
  virtual int getPosition() const = 0;
  virtual void setPosition(int position) = 0;
  virtual int getLength() const = 0;

  void start(bool paused);
  void stop();
  void pause();
  void resume();
  bool isPlaying() const { return !m_paused && !m_stopped; }
  bool isFree() const { return m_stopped && !m_paused; }
  bool isPaused() const { return m_paused; }
  void setLoop(bool loop) { m_loop = loop; }
  int getVolume() const { return static_cast<int>(m_volume.load()); }
  int getPan() const { return static_cast<int>(m_pan.load()); }
  int getEffectiveVolume() const { return static_cast<int>(m_effectiveVolume.load()); }

  void attach(SoundSystem* owner) { m_owner = owner; }

 protected:
  SoundSystem* m_owner = nullptr;
  std::atomic<uint32_t> m_volume{0};
  std::atomic<uint32_t> m_effectiveVolume{0};  // master volume of the kind x volume >> 6
  std::atomic<uint32_t> m_pan{128};           // 0..255, 128 = centre
  std::atomic<bool> m_loop{false};
  std::atomic<bool> m_paused{false};
  std::atomic<bool> m_stopped{true};
  bool m_recompute = true;  // step or tick length to work out before the next frame
};

}  // namespace sound
