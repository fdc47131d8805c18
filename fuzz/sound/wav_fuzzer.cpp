// WAV loading (PCM and ADPCM) and playing what loads, under arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzMixer.h"
#include "sound/SoundSample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sound::SoundSystem& system = fuzzMixer();
  for (bool copy : {false, true}) {
    sound::SoundSample sample;
    if (sample.load(data, size, copy) != sound::kSoundOk) continue;
    sample.loop = size % 2 == 0;
    system.playSfx(sample, sound::kPlayAnyFreeChannel);
    mixAWhile(system);
    system.stopAllSfx();
  }
  return 0;
}
