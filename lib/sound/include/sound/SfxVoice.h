#pragma once
// An effect channel: plays one PCM sample, resampled by stepping through it in 24.8 fixed point.
#include "sound/SoundChannel.h"

namespace sound {

class SoundSample;
struct MixTarget;

class SfxVoice : public SoundChannel {
 public:
  void setVolume(int volume) override;
  void setPan(int pan) override;
  int getPosition() const override;
  void setPosition(int position) override;
  int getLength() const override;

  // Called with the device lock held.
  void play(const SoundSample& sample, bool paused);
  bool plays(const uint8_t* data) const { return m_data == data; }
  // Adds up to `frames` frames into `target`; stops the voice at the end of a one-shot sample.
  void mix(MixTarget& target, uint32_t frames);

 private:
  // Frames are 1 or 2 samples of 1 or 2 bytes: position >> shift is the byte offset / sample unit.
  uint32_t positionShift() const;

  uint32_t m_rate = 0;
  const uint8_t* m_data = nullptr;
  uint32_t m_step = 0;      // 24.8 frames per output frame
  uint32_t m_position = 0;  // 24.8 frame index
  uint32_t m_end = 0;       // frame count << 8
  bool m_eightBit = false;
  bool m_stereoSample = false;
};

}  // namespace sound
