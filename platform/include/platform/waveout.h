#pragma once
// Wave-out audio. Buffers play in write order; each one that finishes is handed back to the
// function callback (WOM_DONE) on a thread of the stand-in; a reset hands back every queued buffer
// before it returns. The sound goes to the backend chosen in platform/audio.h.
#include "platform/wintypes.h"

using MMRESULT = UINT;
using DWORD_PTR = uintptr_t;
using LPSTR = char*;
using HWAVEOUT = struct HWAVEOUT__*;
using LPHWAVEOUT = HWAVEOUT*;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT WAVERR_BADFORMAT = 32;
inline constexpr MMRESULT WAVERR_STILLPLAYING = 33;
inline constexpr MMRESULT WAVERR_UNPREPARED = 34;

inline constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};

inline constexpr DWORD WHDR_DONE = 0x01;
inline constexpr DWORD WHDR_PREPARED = 0x02;
inline constexpr DWORD WHDR_INQUEUE = 0x10;

struct WAVEHDR {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  WAVEHDR* lpNext;
  DWORD_PTR reserved;
};
using LPWAVEHDR = WAVEHDR*;

inline constexpr UINT TIME_MS = 0x1;
inline constexpr UINT TIME_SAMPLES = 0x2;
inline constexpr UINT TIME_BYTES = 0x4;

struct MMTIME {
  UINT wType;
  union {
    DWORD ms;
    DWORD sample;
    DWORD cb;
  } u;
};
using LPMMTIME = MMTIME*;

inline constexpr DWORD CALLBACK_FUNCTION = 0x30000;
inline constexpr UINT WOM_DONE = 0x3BD;

// (handle, message, instance given to waveOutOpen, parameter 1: the WAVEHDR, parameter 2)
using WaveOutCallback = void (*)(HWAVEOUT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);

UINT waveOutGetNumDevs();
// Only PCM of 8 or 16 bits, 1 or 2 channels, with a function callback; the backend refuses a
// format it cannot play exactly (WAVERR_BADFORMAT). Output runs from the start.
MMRESULT waveOutOpen(LPHWAVEOUT handle, UINT deviceId, const WAVEFORMATEX* format,
                     DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT waveOutPrepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size);
MMRESULT waveOutUnprepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size);
MMRESULT waveOutWrite(HWAVEOUT handle, LPWAVEHDR header, UINT size);
MMRESULT waveOutPause(HWAVEOUT handle);
MMRESULT waveOutRestart(HWAVEOUT handle);
MMRESULT waveOutReset(HWAVEOUT handle);
// Played position since the open or the last reset, in TIME_MS, TIME_SAMPLES or TIME_BYTES.
MMRESULT waveOutGetPosition(HWAVEOUT handle, LPMMTIME time, UINT size);
// WAVERR_STILLPLAYING while buffers are queued.
MMRESULT waveOutClose(HWAVEOUT handle);
