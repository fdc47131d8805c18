#pragma once
// One MOD module image and how it is to play.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "sound/ModLayout.h"

namespace sound {

class SoundModule {
 public:
  SoundModule() = default;
  SoundModule(const SoundModule&) = delete;
  SoundModule& operator=(const SoundModule&) = delete;

  // 0, kSoundNoImage or kSoundUnsupported (not a module, or header or patterns cut short). With
  // `copy`, or when the sample data is cut short (the missing part plays as silence), the module
  // keeps its own copy; otherwise it points into `image`, which must outlive it.
  int load(const uint8_t* image, size_t length, bool copy);

  const uint8_t* data() const { return m_data; }
  const ModLayout& layout() const { return m_layout; }
  bool ownsData() const { return m_owned != nullptr; }

  uint32_t volume = 64;
  bool loop = false;  // false: play once
  uint32_t separation = 255;
  uint32_t rate = 44100;

 private:
  const uint8_t* m_data = nullptr;
  std::unique_ptr<uint8_t[]> m_owned;
  ModLayout m_layout;
};

}  // namespace sound
