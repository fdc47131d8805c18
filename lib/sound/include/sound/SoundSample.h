#pragma once
// One WAV sound: 8-bit unsigned or 16-bit signed PCM, mono or stereo; Microsoft ADPCM is
// decoded to 16-bit at load.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace sound {

// The extended "fmt " fields of a Microsoft ADPCM file, as read.
struct AdpcmHeader {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t averageByteRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t samplesPerBlock = 0;
  uint16_t coefficientCount = 0;
  int16_t coefficients[7][2] = {};
};

class SoundSample {
 public:
  SoundSample() = default;
  SoundSample(const SoundSample&) = delete;
  SoundSample& operator=(const SoundSample&) = delete;

  // 0, kSoundNoImage, kSoundNotFormatChunk or kSoundUnsupported. With `copy` the sample keeps its
  // own copy of the PCM; without, it points into `image`, which must outlive it. ADPCM is always
  // decoded into memory of the sample's own.
  int load(const uint8_t* image, size_t length, bool copy);

  const uint8_t* data() const { return m_data; }
  bool eightBit() const { return m_eightBit; }
  bool stereo() const { return m_stereo; }
  uint32_t sampleRate() const { return m_sampleRate; }
  uint32_t frames() const { return m_frames; }
  bool ownsData() const { return m_owned != nullptr; }
  const AdpcmHeader& adpcmHeader() const { return m_adpcm; }

  // How the sample plays; the loader sets only playbackRate (to the file's rate).
  int32_t volume = 64;
  bool loop = false;
  uint32_t pan = 128;
  int32_t maxInstances = -1;  // -1: unlimited
  uint32_t playbackRate = 0;

 private:
  int loadPcm(const uint8_t* payload, size_t size, uint16_t bits, bool copy);
  int loadAdpcm(const uint8_t* format, size_t formatSize, const uint8_t* payload, size_t size);

  const uint8_t* m_data = nullptr;
  std::unique_ptr<uint8_t[]> m_owned;
  bool m_eightBit = false;
  bool m_stereo = false;
  uint32_t m_sampleRate = 0;
  uint32_t m_frames = 0;
  AdpcmHeader m_adpcm;
};

}  // namespace sound
