/*
 * Reads a RIFF WAVE image into a playable sample. The "fmt " chunk must sit right after the
 * 12-byte RIFF header, and its channels, bits and rate are checked. The "data" chunk is then found
 * by walking the chunks that follow it. 8- and 16-bit PCM is borrowed or copied, while 4-bit data
 * goes through decodeMsAdpcm into owned 16-bit PCM. Any failure leaves no data, no owner and zero
 * frames.
 */
#include "sound/SoundSample.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "AdpcmDecoder.h"
#include "ByteReader.h"
#include "sound/SoundFormat.h"

namespace sound {

namespace {

// Bytes 0-11 are the RIFF tag, size and form type; the "fmt " tag and size take 12-19, and its
// body starts at 20.
constexpr size_t kFormatChunkStart = 12;
constexpr size_t kFormatBodyStart = 20;
constexpr uint32_t kPcmFormatSize = 16;
// 20 fixed bytes, then seven coefficient pairs of 4 bytes each from offset 22: 22 + 28 = 50.
constexpr uint32_t kAdpcmFormatSize = 50;
constexpr uint16_t kAdpcmFormatTag = 2;
// Effect positions are 24.8 fixed point in 32 bits: longer sounds are cut here.
constexpr uint32_t kMaxFrames = 0xFF0000;

struct Chunk {
  const uint8_t* payload;
  size_t size;
};

// The "data" chunk after `start`; a size that runs past the image is cut to what is there.
bool findDataChunk(const uint8_t* image, size_t length, size_t start, Chunk* data) {
  uint64_t position = start;
  // Stops once fewer than 8 bytes remain for a chunk header; 64-bit positions keep a huge declared
  // size from wrapping back into the image.
  while (position + 8 <= length) {
    const uint8_t* header = image + position;
    uint64_t size = readLe32(header + 4);
    uint64_t available = length - position - 8;
    if (hasTag(header, "data")) {
      *data = {header + 8, static_cast<size_t>(std::min(size, available))};
      return true;
    }
    // A 5-byte chunk at offset 36 moves the walk to 36 + 8 + 5 + 1 = 50.
    position += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  return false;
}

}  // namespace

int SoundSample::load(const uint8_t* image, size_t length, bool copy) {
  m_owned.reset();
  m_data = nullptr;
  m_frames = 0;
  if (!image) return kSoundNoImage;
  // The length check makes sure bytes 12-19 exist before the tag and size are read.
  if (length < kFormatBodyStart || !hasTag(image + kFormatChunkStart, "fmt ")) {
    return kSoundNotFormatChunk;
  }
  const uint32_t formatSize = readLe32(image + 16);
  // The length is at least 20 here, so the subtraction cannot wrap; the body must fit inside the
  // image.
  if (formatSize < kPcmFormatSize || formatSize > length - kFormatBodyStart) {
    return kSoundUnsupported;
  }
  const uint8_t* format = image + kFormatBodyStart;
  const uint16_t channels = readLe16(format + 2);
  const uint16_t bits = readLe16(format + 14);
  if ((bits != 4 && bits != 8 && bits != 16) || (channels != 1 && channels != 2)) {
    return kSoundUnsupported;
  }
  m_sampleRate = readLe32(format + 4);
  // A rate of 0 would never end.
  if (m_sampleRate == 0) return kSoundUnsupported;
  Chunk data;
  // The walk starts after the padded format body: a 16-byte body gives 36, an odd 19-byte one
  // gives 40.
  if (!findDataChunk(image, length, kFormatBodyStart + formatSize + (formatSize & 1), &data)) {
    return kSoundUnsupported;
  }
  m_stereo = channels == 2;
  int result = bits == 4 ? loadAdpcm(format, formatSize, data.payload, data.size)
                         : loadPcm(data.payload, data.size, bits, copy);
  // Results are cleared here as well, since a loader may have set frames or data before failing.
  if (result != kSoundOk) {
    m_owned.reset();
    m_data = nullptr;
    m_frames = 0;
    return result;
  }
  // The loaders count single samples: 4000 bytes of 16-bit stereo give 2000 samples and so 1000
  // frames.
  if (m_stereo) m_frames /= 2;
  m_frames = std::min(m_frames, kMaxFrames);
  playbackRate = m_sampleRate;
  return kSoundOk;
}

int SoundSample::loadPcm(const uint8_t* payload, size_t size, uint16_t bits, bool copy) {
  m_eightBit = bits == 8;
  // 8-bit data has one byte per sample and 16-bit data two; an odd trailing byte is dropped.
  size_t frames = m_eightBit ? size : size / 2;
  m_frames = static_cast<uint32_t>(std::min<size_t>(frames, UINT32_MAX));
  // Borrowed data points into the caller's image, so that image must stay valid while the sample
  // plays.
  if (!copy) {
    m_data = payload;
    return kSoundOk;
  }
  m_owned.reset(new (std::nothrow) uint8_t[size]);
  // An allocation failure is reported as unsupported.
  if (!m_owned) return kSoundUnsupported;
  std::memcpy(m_owned.get(), payload, size);
  m_data = m_owned.get();
  return kSoundOk;
}

int SoundSample::loadAdpcm(const uint8_t* format, size_t formatSize, const uint8_t* payload,
                           size_t size) {
  if (formatSize < kAdpcmFormatSize) return kSoundUnsupported;
  m_adpcm.formatTag = readLe16(format);
  m_adpcm.channels = readLe16(format + 2);
  m_adpcm.sampleRate = readLe32(format + 4);
  m_adpcm.averageByteRate = readLe32(format + 8);
  m_adpcm.blockAlign = readLe16(format + 12);
  m_adpcm.bitsPerSample = readLe16(format + 14);
  m_adpcm.samplesPerBlock = readLe16(format + 18);
  m_adpcm.coefficientCount = readLe16(format + 20);
  // Exactly seven pairs are read, whatever coefficientCount says.
  for (int i = 0; i < 7; ++i) {
    m_adpcm.coefficients[i][0] = readLe16Signed(format + 22 + 4 * i);
    m_adpcm.coefficients[i][1] = readLe16Signed(format + 24 + 4 * i);
  }
  if (m_adpcm.formatTag != kAdpcmFormatTag) return kSoundUnsupported;
  DecodedPcm pcm;
  if (!decodeMsAdpcm(m_adpcm, payload, size, &pcm)) return kSoundUnsupported;
  m_eightBit = false;
  m_owned = std::move(pcm.bytes);
  m_data = m_owned.get();
  // Decoded output is always 16-bit, so frames are decoded bytes over two.
  m_frames = static_cast<uint32_t>(std::min<size_t>(pcm.size / 2, UINT32_MAX));
  return kSoundOk;
}

}  // namespace sound
