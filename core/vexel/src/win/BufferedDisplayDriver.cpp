/*
 * beginFrame starts a frame only while open, endFrame presents only a begun frame, and closeBuffer
 * resets every state flag.
 */
#include "win/BufferedDisplayDriver.h"

#include "win/GxInput.h"

namespace tqm::host {

bool BufferedDisplayDriver::beginFrame() {
  if (!m_open) return false;
  m_frameBegun = true;
  return true;
}

void BufferedDisplayDriver::endFrame() {
  if (!m_frameBegun) return;
  present();
  m_frameBegun = false;
}

void BufferedDisplayDriver::closeBuffer() {
  m_window = nullptr;
  m_backBuffer.reset();
  m_frameBegun = false;
  m_open = false;
  closeGxInput();
}

}  // namespace tqm::host
