/*
 * Routes the host's four sound entries straight to the media sound system; open returns 1 when
 * output is ready, else 0.
 */
#include "common/microedition/media/SoundDeviceTable.h"

#include "common/microedition/media/MediaSound.h"

namespace tqm::media {

SoundDeviceEntries SoundDeviceTable = {openSoundDevice, pauseSoundDevice, resumeSoundDevice,
                                       closeSoundDevice};

int32_t openSoundDevice(lang::DPtr<lang::DString>) { return initSoundSystem(); }

void pauseSoundDevice() { pauseSoundSystem(); }

void resumeSoundDevice() { resumeSoundSystem(); }

// Shutdown clears the failed flag, so a later open tries the device again.
void closeSoundDevice() { shutdownSoundSystem(); }

}  // namespace tqm::media
