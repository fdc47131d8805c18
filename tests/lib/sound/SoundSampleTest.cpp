/*
 * Checks SoundSample::load on WAV images built by makeWav, then on MS ADPCM images. Plain PCM
 * loaded without a copy points into the image, while a copy or an ADPCM decode gives data the
 * sample owns. The decoded ADPCM is checked sample by sample against hand-worked values. The
 * malformed-file and parameter-limit tests pin which error code each broken field gives, and that
 * a failed load leaves data null.
 */
#include <gtest/gtest.h>

#include "support/SoundFiles.h"
#include "sound/SoundFormat.h"
#include "sound/SoundSample.h"

namespace {

using namespace sound;
using namespace sound_test;

// Reads the i-th signed 16-bit little-endian value of the loaded data, so it fits only 16-bit
// output.
int16_t sampleAt(const SoundSample& s, size_t i) {
  return static_cast<int16_t>(s.data()[2 * i] | s.data()[2 * i + 1] << 8);
}

TEST(SoundSample, LoadsPcmOfEveryShape) {
  struct Case {
    uint16_t channels;
    uint16_t bits;
    size_t dataBytes;
    uint32_t frames;
  };
  // Frames are dataBytes divided by channels times bytes per sample: 10/(2*1)=5, 10/(1*2)=5 and
  // 12/(2*2)=3.
  const Case cases[] = {{1, 8, 10, 10}, {2, 8, 10, 5}, {1, 16, 10, 5}, {2, 16, 12, 3}};
  for (const Case& c : cases) {
    WavFields fields;
    fields.channels = c.channels;
    fields.bits = c.bits;
    fields.rate = 11025;
    fields.data = Bytes(c.dataBytes, 0x80);
    Bytes wav = makeWav(fields);
    SoundSample sample;
    ASSERT_EQ(sample.load(wav.data(), wav.size(), false), kSoundOk);
    EXPECT_EQ(sample.frames(), c.frames) << c.channels << "x" << c.bits;
    EXPECT_EQ(sample.eightBit(), c.bits == 8);
    EXPECT_EQ(sample.stereo(), c.channels == 2);
    EXPECT_EQ(sample.playbackRate, 11025u);
    // 44 is 12 bytes of RIFF header, plus an 8-byte fmt header and 16-byte fmt body, plus the
    // 8-byte data header.
    EXPECT_EQ(sample.data(), wav.data() + 44);  // without copy it points into the image
    EXPECT_FALSE(sample.ownsData());
  }
}

TEST(SoundSample, CopyKeepsItsOwnData) {
  WavFields fields;
  fields.data = {1, 2, 3, 4};
  Bytes wav = makeWav(fields);
  SoundSample sample;
  ASSERT_EQ(sample.load(wav.data(), wav.size(), true), kSoundOk);
  // Zeroing the image after a copying load shows that the sample's data is separate from it.
  std::fill(wav.begin(), wav.end(), 0);
  EXPECT_TRUE(sample.ownsData());
  // Bytes 1, 2 read little-endian as 0x0201.
  EXPECT_EQ(sampleAt(sample, 0), 0x0201);
  EXPECT_EQ(sampleAt(sample, 1), 0x0403);
}

// The chunk walk skips a pad byte after an odd-sized chunk, and clamps a "data" size that runs
// past the file.
TEST(SoundSample, WalksPaddedChunksAndClampsData) {
  WavFields fields;
  fields.bits = 8;
  fields.data = {1, 2, 3, 4, 5, 6};
  Bytes wav = makeWav(fields);
  // A 3-byte LIST chunk plus its pad byte takes 12 bytes. It is placed at 36, just before the data
  // chunk.
  Bytes odd = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  wav.insert(wav.begin() + 36, odd.begin(), odd.end());
  // The data chunk is an 8-byte header and 6 bytes, so size - 10 is the low byte of its size
  // field, which goes from 6 to 255.
  wav[wav.size() - 10] = 0xFF;  // "data" size far past the end
  SoundSample sample;
  ASSERT_EQ(sample.load(wav.data(), wav.size(), true), kSoundOk);
  EXPECT_EQ(sample.frames(), 6u);
  EXPECT_EQ(sample.data()[5], 6);
}

TEST(SoundSample, RefusesMalformedFiles) {
  auto pcm = [](auto edit) {
    WavFields fields;
    fields.data = Bytes(8, 0);
    edit(fields);
    return makeWav(fields);
  };
  // Overwrites the fmt chunk's little-endian size field at bytes 16..19.
  auto withFormatSize = [](Bytes wav, uint32_t size) {
    wav[16] = static_cast<uint8_t>(size);
    wav[17] = static_cast<uint8_t>(size >> 8);
    wav[18] = static_cast<uint8_t>(size >> 16);
    wav[19] = static_cast<uint8_t>(size >> 24);
    return wav;
  };
  Bytes valid = pcm([](WavFields&) {});
  Bytes notFormat = valid;
  std::memcpy(&notFormat[12], "LIST", 4);
  Bytes noData = valid;
  std::memcpy(&noData[36], "junk", 4);
  Bytes hugeChunk = noData;
  // Bytes 40 and 43 turn the "junk" chunk's size of 8 into 0xFF0000F0, far past the end of the
  // image.
  hugeChunk[40] = 0xF0;
  hugeChunk[43] = 0xFF;
  struct Case {
    const char* what;
    Bytes wav;
    size_t length;
    int expected;
  };
  // A length of 0 in a case means the whole image. The first two cases fail at the chunk walk with
  // kSoundNotFormatChunk, and the rest with kSoundUnsupported.
  const std::vector<Case> cases = {
      {"shorter than a chunk header", valid, 16, kSoundNotFormatChunk},
      {"first chunk not fmt", notFormat, notFormat.size(), kSoundNotFormatChunk},
      {"fmt of 15 bytes", withFormatSize(valid, 15), valid.size(), kSoundUnsupported},
      {"fmt past the file", withFormatSize(valid, 4000), valid.size(), kSoundUnsupported},
      {"fmt size wraps", withFormatSize(valid, 0xFFFFFFF0), valid.size(), kSoundUnsupported},
      {"24 bits", pcm([](WavFields& s) { s.bits = 24; }), 0, kSoundUnsupported},
      {"3 channels", pcm([](WavFields& s) { s.channels = 3; }), 0, kSoundUnsupported},
      {"rate 0", pcm([](WavFields& s) { s.rate = 0; }), 0, kSoundUnsupported},
      {"no data chunk", noData, noData.size(), kSoundUnsupported},
      {"chunk past the file", hugeChunk, hugeChunk.size(), kSoundUnsupported},
      {"4 bits, not ADPCM", pcm([](WavFields& s) { s.bits = 4; s.extra = adpcmExtra(6); }), 0,
       kSoundUnsupported},
  };
  for (const Case& c : cases) {
    SoundSample sample;
    size_t length = c.length ? c.length : c.wav.size();
    EXPECT_EQ(sample.load(c.wav.data(), length, true), c.expected) << c.what;
    // Every refused load leaves data null.
    EXPECT_EQ(sample.data(), nullptr) << c.what;
  }
  SoundSample sample;
  EXPECT_EQ(sample.load(nullptr, 100, true), kSoundNoImage);
}

// Two mono blocks of 6 samples in 10-byte blocks (one byte of padding each), worked by hand.
TEST(SoundSampleAdpcm, DecodesHandComputedBlocksBitExact) {
  // Each block is 7 header bytes (predictor, delta, then the second and first samples), then 6 - 2
  // = 4 nibbles in 2 bytes and one pad byte, so 10 bytes in all.
  WavFields fields;
  fields.formatTag = 2;
  fields.bits = 4;
  fields.blockAlign = 10;
  fields.extra = adpcmExtra(6);
  fields.data = {
      0, 16, 0, 100, 0, 50, 0, 0x12, 0xF7, 0xAA,     // predictor 0, delta 16, s1 100, s2 50
      1, 20, 0, 0xE8, 3, 0x84, 3, 0x30, 0x9E, 0xAA,  // predictor 1, delta 20, s1 1000, s2 900
  };
  Bytes wav = makeWav(fields);
  SoundSample sample;
  ASSERT_EQ(sample.load(wav.data(), wav.size(), false), kSoundOk);
  EXPECT_TRUE(sample.ownsData());
  EXPECT_FALSE(sample.eightBit());
  ASSERT_EQ(sample.frames(), 12u);
  // The header samples come out as s2 then s1 (50, 100). Predictor 0 repeats the last sample, so
  // nibble 1 gives 100 + 16 = 116, then nibble 2 gives 116 + 2*16 = 148. Delta stays at its
  // minimum of 16.
  const int16_t expected[] = {50, 100, 116, 148, 132, 244, 900, 1000, 1160, 1320, 1368, 1340};
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(sampleAt(sample, i), expected[i]) << i;
  EXPECT_EQ(sample.adpcmHeader().samplesPerBlock, 6);
  // Predictor 1's second coefficient, -256, is the one that subtracts the older sample: 2*1000 -
  // 900 = 1100 is predicted first in block two.
  EXPECT_EQ(sample.adpcmHeader().coefficients[1][1], -256);
}

TEST(SoundSampleAdpcm, ParametersAtTheirLimits) {
  auto adpcm = [](auto edit) {
    WavFields fields;
    fields.formatTag = 2;
    fields.bits = 4;
    // Nine bytes hold exactly the 7-byte header and the two nibble bytes for six samples.
    fields.blockAlign = 9;
    fields.extra = adpcmExtra(6);
    fields.data = {0, 16, 0, 100, 0, 50, 0, 0x12, 0xF7};
    edit(fields);
    return makeWav(fields);
  };
  // The pad byte that follows a chunk of odd size.
  auto padded = [](Bytes wav) {
    // The fmt body begins at offset 20, so 20 + 49 is just past its 49 bytes.
    wav.insert(wav.begin() + 20 + 49, 0);
    return wav;
  };
  struct Case {
    const char* what;
    Bytes wav;
    int expected;
  };
  // Only 7 coefficient pairs are accepted. A block must hold its 7-byte header, and samples per
  // block lie from 2 up to what the block can hold. A block's predictor must be below 7.
  const Case cases[] = {
      {"six samples filling the block", adpcm([](WavFields&) {}), kSoundOk},
      {"fmt of 49 bytes", padded(adpcm([](WavFields& s) { s.extra.resize(33); })),
       kSoundUnsupported},
      {"6 coefficients", adpcm([](WavFields& s) { s.extra[4] = 6; }), kSoundUnsupported},
      {"8 coefficients", adpcm([](WavFields& s) { s.extra[4] = 8; }), kSoundUnsupported},
      {"block align 0", adpcm([](WavFields& s) { s.blockAlign = 0; }), kSoundUnsupported},
      {"block smaller than its header", adpcm([](WavFields& s) { s.blockAlign = 6; }),
       kSoundUnsupported},
      {"block of its header alone",
       adpcm([](WavFields& s) { s.blockAlign = 7; s.extra[2] = 2; }), kSoundOk},
      {"more samples than the block holds", adpcm([](WavFields& s) { s.extra[2] = 7; }),
       kSoundUnsupported},
      {"one sample per block", adpcm([](WavFields& s) { s.extra[2] = 1; }), kSoundUnsupported},
      {"two samples per block", adpcm([](WavFields& s) { s.extra[2] = 2; }), kSoundOk},
      {"predictor 6", adpcm([](WavFields& s) { s.data[0] = 6; }), kSoundOk},
      {"predictor 7", adpcm([](WavFields& s) { s.data[0] = 7; }), kSoundUnsupported},
  };
  for (const Case& c : cases) {
    SoundSample sample;
    EXPECT_EQ(sample.load(c.wav.data(), c.wav.size(), false), c.expected) << c.what;
  }
}

}  // namespace
