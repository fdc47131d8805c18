#pragma once
// Where things are in a MOD image: title, 31 sample headers, order table, the 4-byte tag at 1080
// naming the track count, the patterns from 1084, then the sample data.
#include <cstddef>
#include <cstdint>

namespace sound {

inline constexpr int kModSamples = 31;
inline constexpr int kModOrders = 128;
inline constexpr int kModRows = 64;
inline constexpr size_t kModOrdersOffset = 952;
inline constexpr size_t kModTagOffset = 1080;
inline constexpr size_t kModPatternsOffset = 1084;

struct ModSampleHeader {
  uint32_t lengthWords;
  uint32_t finetune;  // 0..15 as stored
  uint32_t volume;
  uint32_t loopStartWords;
  uint32_t loopLengthWords;  // 0 or 1: not looped
};

struct ModLayout {
  uint32_t tracks = 0;
  uint32_t songLength = 0;  // order entries used, at most 128
  uint32_t restart = 0;     // order to continue at when a looping song wraps
  uint8_t orders[kModOrders] = {};
  uint32_t patternCount = 0;
  ModSampleHeader samples[kModSamples + 1] = {};  // entry 0 stands for no sample
  size_t sampleOffsets[kModSamples + 1] = {};     // from the start of the image
  size_t fullSize = 0;                            // bytes the whole module needs
};

// Track count named by the tag: M?K? is 4; "<digit>C.." or "<digit><digit>C." give the number.
// 0: not a module.
uint32_t modTrackCount(const uint8_t tag[4]);

// False when the image is too short for its header and patterns or the tag is not a module's.
// Sample data past the end of the image is allowed: the loader fills it with silence.
bool readModLayout(const uint8_t* image, size_t length, ModLayout* layout);

}  // namespace sound
