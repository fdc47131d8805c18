/*
 * Tests the emulated waveOut API against its swappable playback backends. Each fixture test opens
 * device 0 with a function callback that records every WOM_DONE header into `returned`. `queue`
 * fills each buffer with a byte unique to it and writes the buffers in order. The test then drives
 * playback through the platform hooks and checks completion order, reset, pause, error codes,
 * position and the WAV file output. `data` and `headers` live in the fixture, so queued buffers
 * stay valid until `closeAll` has reset the device and unprepared them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/waveout.h"
#include "support/Patience.h"
#include "support/WaveOutBackendScope.h"

namespace {

using platform::WaveOutBackendKind;

// Records the buffers handed back, in the order of the callbacks.
struct Returned {
  std::mutex mutex;
  std::vector<WAVEHDR*> headers;

  // `instance` is the `Returned` address that `open` passed as the callback instance. The lock is
  // needed because callbacks can arrive on another thread while the test reads `headers`.
  static void callback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR header, DWORD_PTR) {
    auto* self = reinterpret_cast<Returned*>(instance);
    // Other messages are skipped, so `headers` holds only completed buffers, in the order they
    // completed.
    if (message != WOM_DONE) return;
    std::lock_guard guard(self->mutex);
    self->headers.push_back(reinterpret_cast<WAVEHDR*>(header));
  }
  size_t count() {
    std::lock_guard guard(mutex);
    return headers.size();
  }
  // Callbacks arrive on the stand-in's thread.
  bool waitFor(size_t n) {
    // `eventually` polls this; false means `n` buffers had not come back within its patience.
    return eventually([&] { return count() >= n; });
  }
};

// Derives the dependent fields; for example, 2 channels of 16 bits give a block of 4 bytes, and at
// 44100 Hz that is 176400 bytes a second.
WAVEFORMATEX pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = bits;
  format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  format.nAvgBytesPerSec = rate * format.nBlockAlign;
  return format;
}

class WaveOutTest : public ::testing::Test {
 protected:
  HWAVEOUT open(const WAVEFORMATEX& format) {
    HWAVEOUT handle = nullptr;
    EXPECT_EQ(waveOutOpen(&handle, 0, &format, reinterpret_cast<DWORD_PTR>(&Returned::callback),
                          reinterpret_cast<DWORD_PTR>(&returned), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    return handle;
  }
  void queue(HWAVEOUT handle, size_t buffers, DWORD length) {
    // Storage is reassigned once per call and never resized while buffers are queued, because each
    // header points into `data` and the device holds `&headers[i]`.
    data.assign(buffers, std::vector<char>(length));
    headers.assign(buffers, WAVEHDR{});
    for (size_t i = 0; i < buffers; ++i) {
      // Buffer i holds only the byte i+1, so played bytes show which buffer played; with 3 buffers
      // of 8, the second is eight 2s.
      std::fill(data[i].begin(), data[i].end(), static_cast<char>(i + 1));
      headers[i].lpData = data[i].data();
      headers[i].dwBufferLength = length;
      // A failing ASSERT here leaves only `queue`, not the calling test.
      ASSERT_EQ(waveOutPrepareHeader(handle, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
      ASSERT_EQ(waveOutWrite(handle, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
  }
  void closeAll(HWAVEOUT handle) {
    // Resetting first takes every header out of the queue. Otherwise unprepare and close answer
    // WAVERR_STILLPLAYING, as QueuedBuffersCannotBeUnpreparedOrClosedOver shows.
    waveOutReset(handle);
    for (WAVEHDR& h : headers) waveOutUnprepareHeader(handle, &h, sizeof(WAVEHDR));
    EXPECT_EQ(waveOutClose(handle), MMSYSERR_NOERROR);
  }

  // Under this backend a buffer completes only when the test calls completeNextWaveOutBuffer, as
  // the tests below rely on.
  WaveOutBackendScope backend{WaveOutBackendKind::Manual};
  Returned returned;
  std::vector<std::vector<char>> data;
  std::vector<WAVEHDR> headers;
};

TEST_F(WaveOutTest, BuffersPlayAndComeBackInWriteOrder) {
  HWAVEOUT handle = open(pcm(2, 44100, 16));
  queue(handle, 3, 8);
  EXPECT_EQ(platform::queuedWaveOutBuffers(), 3u);
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> played;
    ASSERT_TRUE(platform::completeNextWaveOutBuffer(&played));
    EXPECT_EQ(played, std::vector<uint8_t>(8, static_cast<uint8_t>(i + 1)));
  }
  // All three have played, so nothing is left to complete.
  EXPECT_FALSE(platform::completeNextWaveOutBuffer());
  ASSERT_TRUE(returned.waitFor(3));
  EXPECT_EQ(returned.headers, (std::vector<WAVEHDR*>{&headers[0], &headers[1], &headers[2]}));
  // A returned header carries WHDR_DONE with WHDR_INQUEUE cleared.
  EXPECT_EQ(headers[0].dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
  closeAll(handle);
}

TEST_F(WaveOutTest, ResetHandsBackEveryQueuedBufferBeforeItReturns) {
  HWAVEOUT handle = open(pcm(1, 22050, 8));
  queue(handle, 4, 16);
  ASSERT_TRUE(platform::completeNextWaveOutBuffer());
  EXPECT_EQ(waveOutReset(handle), MMSYSERR_NOERROR);
  // Read without waiting: one buffer completed plus three handed back by the reset must all have
  // called back before reset returned.
  EXPECT_EQ(returned.count(), 4u);
  EXPECT_EQ(platform::queuedWaveOutBuffers(), 0u);
  MMTIME time{TIME_BYTES, {}};
  waveOutGetPosition(handle, &time, sizeof(time));
  EXPECT_EQ(time.u.cb, 0u);
  closeAll(handle);
}

TEST_F(WaveOutTest, NothingPlaysWhilePaused) {
  HWAVEOUT handle = open(pcm(1, 8000, 16));
  queue(handle, 2, 4);
  waveOutPause(handle);
  EXPECT_FALSE(platform::completeNextWaveOutBuffer());
  waveOutRestart(handle);
  EXPECT_TRUE(platform::completeNextWaveOutBuffer());
  closeAll(handle);
}

TEST_F(WaveOutTest, QueuedBuffersCannotBeUnpreparedOrClosedOver) {
  HWAVEOUT handle = open(pcm(1, 8000, 16));
  queue(handle, 1, 4);
  // The first three calls are refused because the buffer is still queued. Writing an unprepared
  // header gets its own error.
  EXPECT_EQ(waveOutUnprepareHeader(handle, &headers[0], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutWrite(handle, &headers[0], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutClose(handle), WAVERR_STILLPLAYING);
  WAVEHDR unprepared{};
  EXPECT_EQ(waveOutWrite(handle, &unprepared, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
  closeAll(handle);
  // The handle stops being valid after the successful close in closeAll.
  EXPECT_EQ(waveOutClose(handle), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveOutTest, PositionCountsPlayedBytes) {
  // Two 16-bit channels give a 4-byte block, so 3200 bytes are 800 samples and 3200 / 32000 s =
  // 100 ms.
  HWAVEOUT handle = open(pcm(2, 8000, 16));  // 32000 bytes a second
  queue(handle, 2, 3200);
  platform::completeNextWaveOutBuffer();
  MMTIME time{TIME_BYTES, {}};
  waveOutGetPosition(handle, &time, sizeof(time));
  EXPECT_EQ(time.u.cb, 3200u);
  time.wType = TIME_SAMPLES;
  waveOutGetPosition(handle, &time, sizeof(time));
  EXPECT_EQ(time.u.sample, 800u);
  time.wType = TIME_MS;
  waveOutGetPosition(handle, &time, sizeof(time));
  EXPECT_EQ(time.u.ms, 100u);
  closeAll(handle);
}

TEST_F(WaveOutTest, RefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    WAVEFORMATEX format;
    UINT device;
    DWORD flags;
    MMRESULT expected;
  };
  WAVEFORMATEX notPcm = pcm(1, 8000, 16);
  notPcm.wFormatTag = 2;
  WAVEFORMATEX wrongAlign = pcm(2, 8000, 16);
  // `pcm` would compute 4 here.
  wrongAlign.nBlockAlign = 2;
  const Case cases[] = {
      {"24-bit", pcm(1, 8000, 24), 0, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
      {"3 channels", pcm(3, 8000, 16), 0, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
      {"not PCM", notPcm, 0, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
      {"block align", wrongAlign, 0, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
      {"no callback kind", pcm(1, 8000, 16), 0, 0, MMSYSERR_INVALFLAG},
      {"second device", pcm(1, 8000, 16), 1, CALLBACK_FUNCTION, MMSYSERR_BADDEVICEID},
  };
  // Every case is expected to fail, so no handle is left to close.
  for (const Case& c : cases) {
    HWAVEOUT handle = nullptr;
    EXPECT_EQ(waveOutOpen(&handle, c.device, &c.format,
                          reinterpret_cast<DWORD_PTR>(&Returned::callback), 0, c.flags),
              c.expected)
        << c.what;
  }
}

TEST_F(WaveOutTest, FastBackendHandsBuffersBackAtOnce) {
  // Declared after the fixture's scope, so this backend is in effect for the whole test; buffers
  // return with no completeNextWaveOutBuffer calls.
  WaveOutBackendScope fast(WaveOutBackendKind::Fast);
  HWAVEOUT handle = open(pcm(2, 44100, 16));
  queue(handle, 3, 64);
  ASSERT_TRUE(returned.waitFor(3));
  EXPECT_EQ(returned.headers, (std::vector<WAVEHDR*>{&headers[0], &headers[1], &headers[2]}));
  closeAll(handle);
}

TEST(WaveOutSdl, DummyDriverMeansNoDevice) {
  WaveOutBackendScope sdl(WaveOutBackendKind::Sdl);
  SdlAudioDriverScope driver("dummy");
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  WAVEFORMATEX format = pcm(2, 44100, 16);
  HWAVEOUT handle = nullptr;
  EXPECT_EQ(waveOutOpen(&handle, 0, &format, reinterpret_cast<DWORD_PTR>(&Returned::callback), 0,
                        CALLBACK_FUNCTION),
            MMSYSERR_BADDEVICEID);
}

TEST_F(WaveOutTest, FileBackendWritesAWavOfWhatPlayed) {
  WaveOutBackendScope file(WaveOutBackendKind::File);
  // Of this process: another test program may write its own at the same time.
  const std::string path =
      ::testing::TempDir() + "waveout_test_" + std::to_string(getpid()) + ".wav";
  // Set before the open so that playback goes to this file.
  platform::setWaveOutFile(path);
  HWAVEOUT handle = open(pcm(1, 8000, 8));
  // 40 bytes of mono 8-bit audio at 8000 Hz are 5 ms.
  queue(handle, 1, 40);  // 5 ms
  ASSERT_TRUE(returned.waitFor(1));
  closeAll(handle);

  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A 44-byte header followed by at least the 40 written bytes.
  ASSERT_GE(wav.size(), 44u + 40u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(wav[22], 1);                     // channels
  EXPECT_EQ(wav[24] | wav[25] << 8, 8000);   // rate
  EXPECT_EQ(wav[34], 8);                     // bits
  // The data size is little-endian at offsets 40 to 43. The top byte is widened to uint32_t first,
  // so a shift by 24 cannot reach an int's sign bit.
  uint32_t dataBytes = wav[40] | wav[41] << 8 | wav[42] << 16 | uint32_t{wav[43]} << 24;
  // An odd data size is padded by one byte, so 41 data bytes would make a file of 86 bytes.
  EXPECT_EQ(dataBytes + 44 + (dataBytes & 1), wav.size());
  // The device plays silence until the buffer comes, however late the writer is; then all of it.
  auto played = std::find_if(wav.begin() + 44, wav.end(), [](uint8_t b) { return b != 0x80; });
  ASSERT_GE(wav.end() - played, 40);
  EXPECT_EQ(std::vector<uint8_t>(played, played + 40), std::vector<uint8_t>(40, 1));
  std::remove(path.c_str());
}

}  // namespace
