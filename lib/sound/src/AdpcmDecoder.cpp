/*
 * Decodes Microsoft ADPCM into 16-bit little-endian PCM. decodeMsAdpcm checks the header's
 * coefficient count, channel count and block sizes, then sizes the output from the number of whole
 * blocks. Each block's header seeds one ChannelState per channel, and its two stored samples are
 * written out first. Every following nibble goes through expandNibble, which predicts from the
 * last two samples and adapts the step size for the next nibble.
 */
#include "AdpcmDecoder.h"

#include <algorithm>
#include <new>

#include "ByteReader.h"

namespace sound {

namespace {

// Adaptation factors in 256ths, indexed by the raw nibble 0..15, so nibbles 7 and 8 (+7 and -8)
// share the largest factor.
constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                 768, 614, 512, 409, 307, 230, 230, 230};
constexpr uint32_t kCoefficientPairs = 7;
// One predictor byte plus three 16-bit fields per channel: 1 + 2 + 2 + 2 = 7.
constexpr uint32_t kBlockHeaderBytes = 7;  // per channel: predictor, delta, sample1, sample2

// Running state of one channel, reseeded from each block's header and carried through that block's
// nibbles.
struct ChannelState {
  uint8_t predictor;
  int16_t delta;
  int16_t sample1;
  int16_t sample2;
};

// Writes the low byte first and moves `out` on by two bytes.
void putSample(uint8_t*& out, int16_t value) {
  auto bits = static_cast<uint16_t>(value);
  *out++ = static_cast<uint8_t>(bits & 0xFF);
  *out++ = static_cast<uint8_t>(bits >> 8);
}

int16_t expandNibble(const AdpcmHeader& header, ChannelState& state, uint8_t nibble) {
  const int16_t* coefficient = header.coefficients[state.predictor];
  // Computed in 64 bits so the two products cannot overflow before the division, which truncates
  // toward zero.
  int64_t prediction =
      (int64_t{state.sample1} * coefficient[0] + int64_t{state.sample2} * coefficient[1]) / 256;
  // Nibbles 8..15 stand for -8..-1.
  int32_t signedNibble = nibble >= 8 ? nibble - 16 : nibble;
  int64_t value = prediction + int64_t{signedNibble} * state.delta;
  auto sample = static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767));
  // The delta never drops below 16: with delta 16 and nibble 0, 230 * 16 / 256 = 14, so 16 is
  // kept.
  state.delta = static_cast<int16_t>(std::max(kAdaptation[nibble] * state.delta / 256, 16));
  state.sample2 = state.sample1;
  state.sample1 = sample;
  return sample;
}

}  // namespace

bool decodeMsAdpcm(const AdpcmHeader& header, const uint8_t* payload, size_t size,
                   DecodedPcm* out) {
  const uint32_t channels = header.channels;
  const uint32_t blockAlign = header.blockAlign;
  const uint32_t samplesPerBlock = header.samplesPerBlock;
  if (header.coefficientCount != kCoefficientPairs || blockAlign == 0) return false;
  if (channels == 0 || channels > 2 || blockAlign < kBlockHeaderBytes * channels ||
      samplesPerBlock < 2) {
    return false;
  }
  // Two nibbles per byte, rounded up. For example, 500 samples per block in stereo gives 996
  // nibbles, which is 498 bytes; with the 14 header bytes, blockAlign must be at least 512.
  const uint64_t nibbleBytes = (uint64_t{samplesPerBlock - 2} * channels + 1) / 2;
  if (kBlockHeaderBytes * channels + nibbleBytes > blockAlign) return false;

  // Trailing bytes short of a whole block are dropped; a payload shorter than one block yields an
  // empty result.
  const size_t blocks = size / blockAlign;
  // Each block yields samplesPerBlock frames: two from the header and the rest from nibbles, at 2
  // bytes per sample.
  out->size = blocks * samplesPerBlock * channels * 2;
  out->bytes.reset(new (std::nothrow) uint8_t[out->size]);
  if (!out->bytes) return false;
  uint8_t* write = out->bytes.get();
  for (size_t block = 0; block < blocks; ++block) {
    // Every block starts on its boundary, whatever padding the encoder left in the one before.
    const uint8_t* read = payload + block * blockAlign;
    ChannelState state[2];
    for (uint32_t c = 0; c < channels; ++c) {
      state[c].predictor = *read++;
      if (state[c].predictor >= kCoefficientPairs) return false;
    }
    for (uint32_t c = 0; c < channels; ++c, read += 2) state[c].delta = readLe16Signed(read);
    for (uint32_t c = 0; c < channels; ++c, read += 2) state[c].sample1 = readLe16Signed(read);
    for (uint32_t c = 0; c < channels; ++c, read += 2) state[c].sample2 = readLe16Signed(read);
    // sample2 is the older of the two, so it is output first.
    for (uint32_t c = 0; c < channels; ++c) putSample(write, state[c].sample2);
    for (uint32_t c = 0; c < channels; ++c) putSample(write, state[c].sample1);
    // High nibble first; in stereo the high nibble is channel 0 and the low one channel 1.
    const uint64_t nibbles = uint64_t{samplesPerBlock - 2} * channels;
    for (uint64_t n = 0; n < nibbles; ++n) {
      uint8_t byte = read[n / 2];
      uint8_t nibble = (n & 1) ? (byte & 0x0F) : (byte >> 4);
      // In stereo, n % channels alternates 0, 1, matching the high-then-low nibble order.
      putSample(write, expandNibble(header, state[n % channels], nibble));
    }
  }
  return true;
}

}  // namespace sound
