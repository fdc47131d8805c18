/*
 * Implements the wave-out calls on top of the queue and the selected backend. Opening checks the
 * format, creates a stream holding a queue, and asks the backend for an output on it. The stream's
 * address is the handle, and every later call looks it up in the set of open streams before using
 * it. Writes go to the queue and then notify the output, and pause and restart reach both. Close
 * refuses while buffers are queued, then destroys the output before the queue.
 */
#include <memory>
#include <mutex>
#include <unordered_set>

#include "backend.h"

namespace platform {

namespace {

class WaveOutStream {
 public:
  WaveOutStream(const WAVEFORMATEX& format, WaveOutCallback callback, DWORD_PTR instance)
      : queue(handle(), format, callback, instance) {}

  // The handle is the stream's own address; findStream turns it back only after checking it.
  HWAVEOUT handle() { return reinterpret_cast<HWAVEOUT>(this); }

  WaveOutQueue queue;
  std::unique_ptr<WaveOutOutput> output;  // after the queue: stops playing before it goes
};

struct OpenStreams {
  std::mutex mutex;
  std::unordered_set<WaveOutStream*> streams;
};

OpenStreams& openStreams() {
  static OpenStreams open;
  return open;
}

WaveOutStream* findStream(HWAVEOUT handle) {
  auto* stream = reinterpret_cast<WaveOutStream*>(handle);
  std::lock_guard guard(openStreams().mutex);
  // A handle that was never returned, or has been closed, is not in the set, and it is never
  // dereferenced.
  return openStreams().streams.count(stream) ? stream : nullptr;
}

bool isPlayablePcm(const WAVEFORMATEX& format) {
  // Only 8- or 16-bit PCM in one or two channels with matching sizes passes. For example, 22050 Hz
  // stereo 16-bit needs nBlockAlign 4 and nAvgBytesPerSec 88200.
  return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
         (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nSamplesPerSec > 0 &&
         format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
         format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

bool isHeader(LPWAVEHDR header, UINT size) { return header && size >= sizeof(WAVEHDR); }

MMRESULT setPaused(HWAVEOUT handle, bool paused) {
  WaveOutStream* stream = findStream(handle);
  if (!stream) return MMSYSERR_INVALHANDLE;
  // The queue changes first. On restart, an output that pulls as soon as it hears of the change
  // then finds the queue running; on pause, no bytes are taken after it.
  stream->queue.setPaused(paused);
  stream->output->pausedChanged(paused);
  return MMSYSERR_NOERROR;
}

}  // namespace

}  // namespace platform

using platform::findStream;

UINT waveOutGetNumDevs() { return platform::currentBackend().deviceCount(); }

MMRESULT waveOutOpen(LPHWAVEOUT handle, UINT deviceId, const WAVEFORMATEX* format,
                     DWORD_PTR callback, DWORD_PTR instance, DWORD flags) {
  // Only function callbacks are taken; any other flag value, or no callback, is refused.
  if (flags != CALLBACK_FUNCTION || callback == 0) return MMSYSERR_INVALFLAG;
  if (!handle || !format) return MMSYSERR_INVALPARAM;
  if (!platform::isPlayablePcm(*format)) return WAVERR_BADFORMAT;
  platform::WaveOutBackend& backend = platform::currentBackend();
  if (deviceId >= backend.deviceCount()) return MMSYSERR_BADDEVICEID;
  auto stream = std::make_unique<platform::WaveOutStream>(
      *format, reinterpret_cast<WaveOutCallback>(callback), instance);
  stream->output = backend.open(deviceId, stream->queue);
  // A backend that cannot open the device returns null, and the stream, never registered, is freed
  // here with its queue.
  if (!stream->output) return WAVERR_BADFORMAT;
  {
    std::lock_guard guard(platform::openStreams().mutex);
    // Registered only once the output exists, so no call can find a half-built stream.
    platform::openStreams().streams.insert(stream.get());
  }
  *handle = stream.release()->handle();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size) {
  if (!findStream(handle)) return MMSYSERR_INVALHANDLE;
  if (!platform::isHeader(header, size)) return MMSYSERR_INVALPARAM;
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size) {
  if (!findStream(handle)) return MMSYSERR_INVALHANDLE;
  if (!platform::isHeader(header, size)) return MMSYSERR_INVALPARAM;
  // A header still queued stays prepared until it is played or reset.
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT handle, LPWAVEHDR header, UINT size) {
  platform::WaveOutStream* stream = findStream(handle);
  if (!stream) return MMSYSERR_INVALHANDLE;
  if (!platform::isHeader(header, size)) return MMSYSERR_INVALPARAM;
  if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  stream->queue.write(header);
  // Lets backends that play on demand take the new bytes at once; the others ignore it.
  stream->output->written();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPause(HWAVEOUT handle) { return platform::setPaused(handle, true); }

MMRESULT waveOutRestart(HWAVEOUT handle) { return platform::setPaused(handle, false); }

MMRESULT waveOutReset(HWAVEOUT handle) {
  platform::WaveOutStream* stream = findStream(handle);
  if (!stream) return MMSYSERR_INVALHANDLE;
  stream->queue.reset();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetPosition(HWAVEOUT handle, LPMMTIME time, UINT size) {
  platform::WaveOutStream* stream = findStream(handle);
  if (!stream) return MMSYSERR_INVALHANDLE;
  if (!time || size < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
  const WAVEFORMATEX& format = stream->queue.format();
  uint64_t bytes = stream->queue.playedBytes();
  switch (time->wType) {
    case TIME_BYTES:
      time->u.cb = static_cast<DWORD>(bytes);
      break;
    case TIME_SAMPLES:
      // One sample is one block of all channels: 1000 bytes of 16-bit stereo give 250.
      time->u.sample = static_cast<DWORD>(bytes / format.nBlockAlign);
      break;
    default:
      // The platform answers in milliseconds when it does not know the type asked for.
      time->wType = TIME_MS;
      // For example, 88200 bytes at 88200 bytes a second give 1000 ms.
      time->u.ms = static_cast<DWORD>(bytes * 1000 / format.nAvgBytesPerSec);
      break;
  }
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT handle) {
  platform::WaveOutStream* stream = findStream(handle);
  if (!stream) return MMSYSERR_INVALHANDLE;
  // A device with buffers still queued stays open; the caller must reset or wait first.
  if (stream->queue.queued() > 0) return WAVERR_STILLPLAYING;
  {
    std::lock_guard guard(platform::openStreams().mutex);
    platform::openStreams().streams.erase(stream);
  }
  // Destroys the output first, so nothing pulls from the queue any more, and then the queue, which
  // delivers the callbacks still due.
  delete stream;
  return MMSYSERR_NOERROR;
}
