/*
 * makeWav nests the format fields and the data in chunks inside a RIFF chunk, and adpcmExtra
 * supplies the extra format bytes for ADPCM. ModBuilder collects samples, the order list and
 * pattern cells, and build() lays them out as a 1084-byte header followed by patterns and sample
 * data.
 */
#pragma once
// Builds small WAV and MOD images in memory for the sound tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sound_test {

using Bytes = std::vector<uint8_t>;

inline void putLe16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void putLe32(Bytes& out, uint32_t v) {
  putLe16(out, v & 0xFFFF);
  putLe16(out, v >> 16);
}
// Byte by byte: a range insert of the literal makes GCC 12 report an overflow at -O3.
inline void putTag(Bytes& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
// A chunk is its tag, the body's length as a 32-bit little-endian count, then the body; the length
// leaves out the eight header bytes.
inline void putChunk(Bytes& out, const char (&tag)[5], const Bytes& body) {
  putTag(out, tag);
  putLe32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}

struct WavFields {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  uint16_t blockAlign = 0;  // 0: channels x bits / 8
  Bytes extra;              // fields after the 16 PCM bytes of "fmt "
  Bytes data;
};

// RIFF header, "fmt " and "data".
inline Bytes makeWav(const WavFields& fields) {
  Bytes format;
  putLe16(format, fields.formatTag);
  putLe16(format, fields.channels);
  putLe32(format, fields.rate);
  // With the defaults, 1 channel × 16 bits / 8 gives an alignment of 2 and a byte rate of 22050 ×
  // 2 = 44100.
  uint16_t align = fields.blockAlign ? fields.blockAlign : fields.channels * fields.bits / 8;
  putLe32(format, fields.rate * align);
  putLe16(format, align);
  putLe16(format, fields.bits);
  format.insert(format.end(), fields.extra.begin(), fields.extra.end());
  Bytes body;
  putTag(body, "WAVE");
  putChunk(body, "fmt ", format);
  putChunk(body, "data", fields.data);
  Bytes wav;
  putChunk(wav, "RIFF", body);
  return wav;
}

// The extended "fmt " fields of Microsoft ADPCM with the standard coefficients.
inline Bytes adpcmExtra(uint16_t samplesPerBlock) {
  static const int16_t kCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                              {240, 0}, {460, -208}, {392, -232}};
  Bytes extra;
  // cbSize counts the bytes after it: 2 for samplesPerBlock, 2 for the count and 7 × 4 for the
  // pairs, 32 in all.
  putLe16(extra, 32);  // cbSize
  putLe16(extra, samplesPerBlock);
  putLe16(extra, 7);
  for (auto& pair : kCoefficients) {
    putLe16(extra, static_cast<uint16_t>(pair[0]));
    putLe16(extra, static_cast<uint16_t>(pair[1]));
  }
  return extra;
}

struct ModSample {
  Bytes data;  // signed 8-bit PCM, even length
  uint8_t finetune = 0;
  uint8_t volume = 64;
  uint16_t loopStartWords = 0;
  uint16_t loopLengthWords = 0;
};

struct ModCell {
  uint8_t sample = 0;
  uint16_t period = 0;
  uint8_t command = 0;
  uint8_t param = 0;
};

// A module of `tracks` tracks; patterns are filled cell by cell.
class ModBuilder {
 public:
  explicit ModBuilder(int tracks = 4, std::string tag = "M.K.") : m_tracks(tracks), m_tag(tag) {}

  ModBuilder& sample(int number, const ModSample& s) {
    // Sample numbers run from 1 to 31 and fill slots 0 to 30.
    m_samples[number - 1] = s;
    return *this;
  }
  ModBuilder& orders(const std::vector<uint8_t>& orders) {
    m_orders = orders;
    return *this;
  }
  ModBuilder& restart(uint8_t position) {
    m_restart = position;
    return *this;
  }
  ModBuilder& cell(int pattern, int row, int track, const ModCell& c) {
    Bytes& p = patternBytes(pattern);
    // Each row holds four bytes per track; row 2, track 1 of a 4-track module starts at byte (2 ×
    // 4 + 1) × 4 = 36.
    uint8_t* out = &p[(row * m_tracks + track) * 4];
    // Sample 0x12, period 0x1AC, command 0xC and param 0x40 pack as 0x11 0xAC 0x2C 0x40: the
    // sample's high nibble goes with the period's top bits and its low nibble with the command.
    out[0] = static_cast<uint8_t>((c.sample & 0xF0) | ((c.period >> 8) & 0x0F));
    out[1] = static_cast<uint8_t>(c.period & 0xFF);
    out[2] = static_cast<uint8_t>(((c.sample & 0x0F) << 4) | (c.command & 0x0F));
    out[3] = c.param;
    return *this;
  }

  Bytes build() const {
    Bytes out(1084, 0);
    std::memcpy(out.data(), "test module", 11);
    for (int n = 0; n < 31; ++n) {
      const ModSample& s = m_samples[n];
      // After the 20-byte title come 31 headers of 30 bytes each: length in 16-bit words,
      // big-endian, at 22, finetune at 24, volume at 25, loop start and length in words at 26 and
      // 28.
      uint8_t* h = &out[20 + 30 * n];
      auto words = static_cast<uint16_t>(s.data.size() / 2);
      h[22] = static_cast<uint8_t>(words >> 8);
      h[23] = static_cast<uint8_t>(words);
      h[24] = s.finetune;
      h[25] = s.volume;
      h[26] = static_cast<uint8_t>(s.loopStartWords >> 8);
      h[27] = static_cast<uint8_t>(s.loopStartWords);
      h[28] = static_cast<uint8_t>(s.loopLengthWords >> 8);
      h[29] = static_cast<uint8_t>(s.loopLengthWords);
    }
    // The headers end at 20 + 31 × 30 = 950, where song length, restart and orders follow; the tag
    // takes 1080 to 1083.
    out[950] = static_cast<uint8_t>(m_orders.size());
    out[951] = m_restart;
    for (size_t i = 0; i < m_orders.size(); ++i) out[952 + i] = m_orders[i];
    std::memcpy(&out[1080], m_tag.data(), 4);
    size_t patterns = 1;
    // The highest order entry plus one patterns are written; orders {0, 2} write three, with
    // pattern 1 all zero if none of its cells was set.
    for (uint8_t o : m_orders) patterns = std::max<size_t>(patterns, o + 1u);
    for (size_t p = 0; p < patterns; ++p) {
      Bytes empty(64 * m_tracks * 4, 0);
      const Bytes& bytes = p < m_patterns.size() && !m_patterns[p].empty() ? m_patterns[p] : empty;
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
    for (const ModSample& s : m_samples) out.insert(out.end(), s.data.begin(), s.data.end());
    return out;
  }

 private:
  Bytes& patternBytes(int pattern) {
    // A pattern is allocated on first use as 64 rows of zeroed cells.
    if (m_patterns.size() <= static_cast<size_t>(pattern)) m_patterns.resize(pattern + 1);
    if (m_patterns[pattern].empty()) m_patterns[pattern].assign(64 * m_tracks * 4, 0);
    return m_patterns[pattern];
  }

  int m_tracks;
  std::string m_tag;
  ModSample m_samples[31];
  std::vector<uint8_t> m_orders{0};
  uint8_t m_restart = 127;
  std::vector<Bytes> m_patterns;
};

// A square wave of `length` bytes, full scale.
inline Bytes squareWave(size_t length, size_t period = 32) {
  Bytes data(length);
  // Each period starts with its first half at 100 and ends with the rest at -100, stored as 156;
  // period 5 gives two high bytes and three low.
  for (size_t i = 0; i < length; ++i)
    data[i] = static_cast<uint8_t>(i % period < period / 2 ? 100 : -100);
  return data;
}

}  // namespace sound_test
