/*
 * Builds a 44-byte RIFF WAVE header around raw PCM, and converts float samples into 8- or 16-bit
 * PCM bytes whose bits wavFile must then be given.
 */
#include "sounds/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace datagen {

namespace {

// Least significant byte first: putLe(out, 0x1234, 2) appends 0x34, then 0x12.
void putLe(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Byte by byte: a range insert of the literal makes GCC 12 report an overflow at -O3.
void putTag(Bytes& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

Bytes wavFile(const Bytes& pcm, int rate, int bits, int channels) {
  // Bytes per frame: 16-bit mono gives 2, so at 22050 Hz the byte rate is 44100.
  const auto align = static_cast<uint32_t>(channels * bits / 8);
  const auto padded = static_cast<uint32_t>(pcm.size() + (pcm.size() & 1));
  Bytes out;
  putTag(out, "RIFF");
  // The RIFF size counts everything after these first 8 bytes: 36 header bytes plus the padded
  // data.
  putLe(out, 36 + padded, 4);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putLe(out, 16, 4);
  putLe(out, 1, 2);  // PCM
  putLe(out, static_cast<uint32_t>(channels), 2);
  putLe(out, static_cast<uint32_t>(rate), 4);
  putLe(out, static_cast<uint32_t>(rate) * align, 4);
  putLe(out, align, 2);
  putLe(out, static_cast<uint32_t>(bits), 2);
  putTag(out, "data");
  // The data size is the unpadded length; any pad byte lies outside it.
  putLe(out, static_cast<uint32_t>(pcm.size()), 4);
  out.insert(out.end(), pcm.begin(), pcm.end());
  if (pcm.size() & 1) out.push_back(0);  // chunks are padded to an even size
  return out;
}

Bytes toPcm(const std::vector<float>& samples, int bits) {
  Bytes out;
  out.reserve(samples.size() * (bits / 8));
  for (float s : samples) {
    const double x = std::clamp(static_cast<double>(s), -1.0, 1.0);
    if (bits == 8) {
      // 8-bit samples are unsigned around 128: -1 → 1, 0 → 128, 1 → 255.
      out.push_back(static_cast<uint8_t>(128 + std::lround(x * 127)));
    } else {
      // For 16 bits, -1 → -32767, stored as two's complement 0x8001, low byte first.
      putLe(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(x * 32767))), 2);
    }
  }
  return out;
}

}  // namespace datagen
