#pragma once
// Microsoft ADPCM to 16-bit little-endian PCM.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "sound/SoundSample.h"

namespace sound {

struct DecodedPcm {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
};

// False for parameters no valid file has (no block size, too many samples for a block, not 7
// coefficients) or a block whose predictor is out of range.
bool decodeMsAdpcm(const AdpcmHeader& header, const uint8_t* payload, size_t size,
                   DecodedPcm* out);

}  // namespace sound
