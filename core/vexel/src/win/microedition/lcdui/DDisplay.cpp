/*
 * Holds the single display, tracks the current canvas and its shown flag, and takes the screen
 * size from the engine.
 */
#include "win/microedition/lcdui/DDisplay.h"

#include "win/DisplayDriver.h"
#include "win/GameEngine.h"

namespace tqm::microedition::lcdui {

DDisplay* DDisplay::s_instance = nullptr;

DDisplay::DDisplay() {
  // Only a display that exists becomes the instance: without an application this throws.
  midlet::DMIDlet::s_instance->m_display = this;
  s_instance = this;
  host::GameEngine* engine = host::GameEngine::s_instance;
  if (engine && engine->rasterMode() && engine->displayDriver()) {
    m_width = engine->displayDriver()->getWidth();
    m_height = engine->displayDriver()->getHeight();
  }
}

DDisplay::~DDisplay() {
  // A newer display may have replaced this one as the instance; that one is left in place.
  if (s_instance == this) s_instance = nullptr;
}

DPtr<DDisplay> DDisplay::getDisplay(DPtr<midlet::DMIDlet> application) {
  return application->m_display;
}

// Hook order matters: isShown() is still true during hideNotify and still false during
// showNotifyInternal; setting the same canvas again hides and re-shows it.
void DDisplay::setCurrent(DPtr<DCanvas> next) {
  if (m_current) {
    m_current->hideNotify();
    m_current->m_shown = false;
  }
  m_current = next;
  if (m_current) {
    m_current->showNotifyInternal();
    m_current->m_shown = true;
  }
}

}  // namespace tqm::microedition::lcdui
