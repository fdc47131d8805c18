#pragma once
// The output format a device is opened with, the fill function it calls for every buffer, and
// the library's result codes.
#include <cstdint>

namespace sound {

inline constexpr uint32_t kFormat8Bit = 0x01;
inline constexpr uint32_t kFormat16Bit = 0x02;
inline constexpr uint32_t kFormatSigned = 0x10;
inline constexpr uint32_t kFormatUnsigned = 0x20;
inline constexpr uint32_t kFormatUnsigned8 = kFormat8Bit | kFormatUnsigned;
inline constexpr uint32_t kFormatSigned16 = kFormat16Bit | kFormatSigned;

struct SoundFormat {
  uint32_t rate;      // Hz
  uint32_t flags;     // kFormatUnsigned8 or kFormatSigned16
  uint32_t channels;  // 1 or 2
};

// Called on the device's thread with the device lock held: fills `byteLength` bytes of PCM.
using FillFunction = void (*)(void* user, uint8_t* buffer, uint32_t byteLength);

// Result codes; 0 is success.
inline constexpr int kSoundOk = 0;
inline constexpr int kSoundBadRequest = -1;     // bad format or arguments, or no device took it
inline constexpr int kSoundAlreadyOpen = -2;
inline constexpr int kSoundNotOpen = -3;
inline constexpr int kSoundNoThread = -4;
inline constexpr int kSoundNoDevice = -5;
inline constexpr int kSoundNoMemory = -10;
inline constexpr int kSoundNoImage = -10;
inline constexpr int kSoundUnsupported = -100;
inline constexpr int kSoundNotFormatChunk = -300;
inline constexpr int kSoundNoChannel = -1000;

}  // namespace sound
