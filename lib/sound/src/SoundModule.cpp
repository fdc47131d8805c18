/*
 * Loads a module image once its layout parses, then either points at the caller's bytes or copies
 * them into an owned buffer of the layout's full size.
 */
#include "sound/SoundModule.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "sound/SoundFormat.h"

namespace sound {

int SoundModule::load(const uint8_t* image, size_t length, bool copy) {
  // Earlier data is dropped first, so a failed load leaves none.
  m_owned.reset();
  m_data = nullptr;
  if (!image) return kSoundNoImage;
  ModLayout layout;
  if (!readModLayout(image, length, &layout)) return kSoundUnsupported;
  m_layout = layout;
  rate = 44100;
  // Borrowing needs the whole layout present; with 1000 of 1200 bytes the image is copied and the
  // last 200 bytes are zeroed.
  if (!copy && length >= layout.fullSize) {
    m_data = image;
    return kSoundOk;
  }
  m_owned.reset(new (std::nothrow) uint8_t[layout.fullSize]);
  if (!m_owned) return kSoundNoImage;
  size_t present = std::min(length, layout.fullSize);
  std::memcpy(m_owned.get(), image, present);
  std::memset(m_owned.get() + present, 0, layout.fullSize - present);
  m_data = m_owned.get();
  return kSoundOk;
}

}  // namespace sound
