// MOD loading and sequencing under arbitrary bytes: the module is played for a while.
#include <cstddef>
#include <cstdint>

#include "FuzzMixer.h"
#include "sound/SoundModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sound::SoundSystem& system = fuzzMixer();
  sound::SoundModule module;
  if (module.load(data, size, false) != sound::kSoundOk) return 0;
  module.loop = size % 2 == 0;
  system.playMod(module, sound::kPlayAnyFreeChannel);
  mixAWhile(system);
  system.stopAllMusic();
  return 0;
}
