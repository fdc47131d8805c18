/*
 * Tracks a channel's stopped and paused flags: pause and resume do nothing once stopped, and stop
 * clears any pause.
 */
#include "sound/SoundChannel.h"

namespace sound {

void SoundChannel::start(bool paused) {
  m_stopped = false;
  m_paused = paused;
}

void SoundChannel::stop() {
  m_stopped = true;
  m_paused = false;
}

void SoundChannel::pause() {
  if (!m_stopped) m_paused = true;
}

void SoundChannel::resume() {
  if (!m_stopped) m_paused = false;
}

}  // namespace sound
