#include "sdl_stylus.h"

namespace platform {

void StylusPacing::take(StylusAction action, int x, int y, uint32_t now) {
  m_waiting.push_back({action, x, y});
  deliver(now);
}

void StylusPacing::deliver(uint32_t now) {
  while (!m_waiting.empty()) {
    const Pending next = m_waiting.front();
    if (next.action != StylusAction::Move) {
      if (m_lastChange && now - *m_lastChange < kTouchMilliseconds) return;
      m_lastChange = now;
    }
    m_waiting.pop_front();
    injectStylus(next.action, next.x, next.y);
  }
}

std::optional<uint32_t> StylusPacing::nextDue() const {
  // Moves never wait: what is left starts with a press or release.
  if (m_waiting.empty() || !m_lastChange) return std::nullopt;
  return *m_lastChange + kTouchMilliseconds;
}

}  // namespace platform
