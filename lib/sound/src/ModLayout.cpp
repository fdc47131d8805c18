/*
 * Reads a module image's header into a ModLayout: the track count from the tag, the song length,
 * the restart order, the order table and each sample header. It checks that the pattern area fits
 * in the image and decides how many patterns the file holds. It then places each sample's data
 * after the patterns. readModLayout returns false for a short image, an unknown tag, or patterns
 * running past the end. fullSize is the offset just past the last sample.
 */
#include "sound/ModLayout.h"

#include <algorithm>

#include "ByteReader.h"

namespace sound {

namespace {

constexpr size_t kSampleHeadersOffset = 20;
constexpr size_t kSampleHeaderBytes = 30;
constexpr size_t kSongLengthOffset = 950;
constexpr size_t kRestartOffset = 951;
constexpr uint8_t kNoRestart = 127;

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Gives the number of patterns an order prefix uses: one more than its highest entry, or 1 for an
// empty prefix.
uint32_t patternsIn(const uint8_t* orders, uint32_t count) {
  if (count == 0) return 1;
  return 1u + *std::max_element(orders, orders + count);
}

}  // namespace

// A tag with M first and K third gives 4. Otherwise the tag needs C in its second or third byte
// and a digit first, and that digit is the count; a second digit makes it two-digit, so "6CHN"
// gives 6 and "12CH" gives 12. Anything else gives 0.
uint32_t modTrackCount(const uint8_t tag[4]) {
  if (tag[0] == 'M' && tag[2] == 'K') return 4;
  if (tag[1] != 'C' && tag[2] != 'C') return 0;
  if (!isDigit(tag[0])) return 0;
  uint32_t count = tag[0] - '0';
  if (isDigit(tag[1])) count = count * 10 + (tag[1] - '0');
  return count;
}

bool readModLayout(const uint8_t* image, size_t length, ModLayout* layout) {
  if (length < kModPatternsOffset) return false;
  layout->tracks = modTrackCount(image + kModTagOffset);
  if (layout->tracks == 0) return false;
  layout->songLength = std::min<uint32_t>(image[kSongLengthOffset], kModOrders);
  uint8_t restart = image[kRestartOffset];
  // A restart of 127, or one not below the song length, falls back to order 0.
  layout->restart = restart != kNoRestart && restart < layout->songLength ? restart : 0;
  std::copy_n(image + kModOrdersOffset, kModOrders, layout->orders);

  size_t sampleBytes = 0;
  layout->samples[0] = {};
  for (int n = 1; n <= kModSamples; ++n) {
    const uint8_t* header = image + kSampleHeadersOffset + kSampleHeaderBytes * (n - 1);
    ModSampleHeader& sample = layout->samples[n];
    sample.lengthWords = readBe16(header + 22);
    sample.finetune = header[24] & 0x0F;
    sample.volume = header[25];
    sample.loopStartWords = readBe16(header + 26);
    sample.loopLengthWords = readBe16(header + 28);
    // Lengths are stored in 16-bit words, so each sample adds twice its count in bytes.
    sampleBytes += size_t{sample.lengthWords} * 2;
  }

  // Trackers store every pattern the whole order table names, also past the song's end; the
  // file's size tells whether this one did.
  const size_t patternBytes = size_t{layout->tracks} * kModRows * 4;
  const uint32_t storedPatterns = patternsIn(layout->orders, kModOrders);
  const uint32_t songPatterns = patternsIn(layout->orders, layout->songLength);
  // For example, orders that name patterns up to 9 in a song that only reaches pattern 5: if 10
  // patterns plus all samples fit, 10 are taken as stored; otherwise 6.
  const bool storesAll = kModPatternsOffset + storedPatterns * patternBytes + sampleBytes <= length;
  layout->patternCount = storesAll ? storedPatterns : songPatterns;
  const size_t samplesStart = kModPatternsOffset + layout->patternCount * patternBytes;
  if (samplesStart > length) return false;

  // Samples follow the patterns back to back in header order, each one starting where the previous
  // one ends.
  size_t offset = samplesStart;
  layout->sampleOffsets[0] = 0;
  for (int n = 1; n <= kModSamples; ++n) {
    layout->sampleOffsets[n] = offset;
    offset += size_t{layout->samples[n].lengthWords} * 2;
  }
  layout->fullSize = offset;
  return true;
}

}  // namespace sound
