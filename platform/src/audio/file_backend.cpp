/*
 * Records wave-out output to a PCM WAV file at the pace a sound card would play it. Opening
 * creates a writer on the selected path with the queue's format. A pacer then drains the queue in
 * real time and appends each stretch, silence included, to the file. The header's sizes are
 * written only when the writer closes.
 */
#include <cstdio>

#include "backend.h"
#include "pacer.h"

namespace platform {

namespace {

// Writes the low `bytes` bytes of value, least significant first: 16 written as 4 bytes gives
// 0x10, 0, 0, 0.
void putLittleEndian(std::FILE* file, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

// A PCM WAV file whose sizes are filled in when it closes.
class WavFileWriter {
 public:
  WavFileWriter(const std::string& path, const WAVEFORMATEX& format)
      : m_file(std::fopen(path.c_str(), "wb")) {
    if (!m_file) return;
    std::fputs("RIFF", m_file);
    // Placeholder sizes, here and for the data chunk, are overwritten by the destructor once the
    // data length is known.
    putLittleEndian(m_file, 0, 4);
    std::fputs("WAVEfmt ", m_file);
    putLittleEndian(m_file, 16, 4);
    putLittleEndian(m_file, WAVE_FORMAT_PCM, 2);
    putLittleEndian(m_file, format.nChannels, 2);
    putLittleEndian(m_file, format.nSamplesPerSec, 4);
    putLittleEndian(m_file, format.nAvgBytesPerSec, 4);
    putLittleEndian(m_file, format.nBlockAlign, 2);
    putLittleEndian(m_file, format.wBitsPerSample, 2);
    std::fputs("data", m_file);
    putLittleEndian(m_file, 0, 4);
  }

  ~WavFileWriter() {
    if (!m_file) return;
    // A RIFF chunk of odd length takes one pad byte; the data size leaves it out but the RIFF size
    // counts it.
    if (m_dataBytes & 1) std::fputc(0, m_file);
    std::fseek(m_file, 4, SEEK_SET);
    // 36 is the header after this field: 4 for the form type, 24 for the fmt chunk and 8 for the
    // data chunk's header. So 1001 data bytes give 36 + 1001 + 1 = 1038.
    putLittleEndian(m_file, 36 + m_dataBytes + (m_dataBytes & 1), 4);
    // The data chunk's size field sits 12 + 24 + 4 = 40 bytes into the file.
    std::fseek(m_file, 40, SEEK_SET);
    putLittleEndian(m_file, m_dataBytes, 4);
    std::fclose(m_file);
  }

  WavFileWriter(const WavFileWriter&) = delete;
  WavFileWriter& operator=(const WavFileWriter&) = delete;

  bool isOpen() const { return m_file != nullptr; }

  void append(const uint8_t* data, size_t bytes) {
    // Counts only the bytes fwrite reports as stored, so the data size follows what reached the
    // file.
    m_dataBytes += static_cast<uint32_t>(std::fwrite(data, 1, bytes, m_file));
  }

 private:
  std::FILE* m_file;
  uint32_t m_dataBytes = 0;
};

class FileOutput : public WaveOutOutput {
 public:
  FileOutput(WaveOutQueue& queue, std::unique_ptr<WavFileWriter> writer)
      : m_writer(std::move(writer)),
        m_pacer(queue,
                [this](const uint8_t* data, size_t bytes) { m_writer->append(data, bytes); }) {}
  void pausedChanged(bool paused) override { m_pacer.pausedChanged(paused); }

 private:
  std::unique_ptr<WavFileWriter> m_writer;
  RealTimePacer m_pacer;  // after the writer: stops before the file closes
};

class FileBackend : public WaveOutBackend {
 public:
  UINT deviceCount() override { return 1; }
  std::unique_ptr<WaveOutOutput> open(UINT, WaveOutQueue& queue) override {
    auto writer = std::make_unique<WavFileWriter>(waveOutFilePath(), queue.format());
    // A file that cannot be created makes open fail, which waveOutOpen reports as a bad format.
    if (!writer->isOpen()) return nullptr;
    return std::make_unique<FileOutput>(queue, std::move(writer));
  }
};

}  // namespace

WaveOutBackend& fileBackend() {
  static FileBackend backend;
  return backend;
}

}  // namespace platform
