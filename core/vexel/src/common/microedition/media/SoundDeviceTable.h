#pragma once
// The host reaches sound only through these four entries: open at start-up, pause on
// deactivation, resume on activation, close at shutdown. The host tests each entry before
// calling it, so a build without sound may leave any of them null.
#include <cstdint>

#include "common/lang/DString.h"

namespace tqm::media {

struct SoundDeviceEntries {
  // Non-zero when output is ready. The name of the device asked for is not used.
  int32_t (*open)(lang::DPtr<lang::DString> name);
  void (*pause)();
  void (*resume)();
  void (*close)();
};

// open = openSoundDevice, pause = pauseSoundDevice, resume = resumeSoundDevice,
// close = closeSoundDevice.
extern SoundDeviceEntries SoundDeviceTable;

int32_t openSoundDevice(lang::DPtr<lang::DString> name);
void pauseSoundDevice();
void resumeSoundDevice();
void closeSoundDevice();

}  // namespace tqm::media
