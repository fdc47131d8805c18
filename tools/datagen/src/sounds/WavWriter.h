// RIFF WAVE files of plain PCM: "fmt " at byte 12, "data" right after it.
#pragma once

#include <vector>

#include "DataSet.h"

namespace datagen {

// `pcm` holds whole frames of `channels` samples, 8-bit unsigned or 16-bit little-endian signed.
Bytes wavFile(const Bytes& pcm, int rate, int bits, int channels);

// Samples in -1..1 as PCM of `bits` (8 or 16); values beyond are clipped.
Bytes toPcm(const std::vector<float>& samples, int bits);

}  // namespace datagen
