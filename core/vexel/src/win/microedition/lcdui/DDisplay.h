#pragma once
// The one display: which canvas is current, and the screen's size.
#include <cstdint>

#include "common/lang/DObject.h"
#include "win/microedition/lcdui/DCanvas.h"
#include "win/microedition/midlet/DMIDlet.h"

namespace tqm::microedition::lcdui {

class DDisplay : public lang::DObject {
 public:
  // Becomes s_instance and the display of DMIDlet::s_instance (throws DNullPointerException
  // without one); takes the screen size from the engine's display driver in raster mode.
  DDisplay();
  ~DDisplay() override;

  // The application's display; a null application throws DNullPointerException.
  static DPtr<DDisplay> getDisplay(DPtr<midlet::DMIDlet> application);

  // Hides the current canvas and shows `next` (null leaves none current).
  void setCurrent(DPtr<DCanvas> next);
  DPtr<DCanvas> getCurrent() const { return m_current; }
  int32_t getWidth() const { return m_width; }
  int32_t getHeight() const { return m_height; }

  static DDisplay* s_instance;

 private:
  DPtr<DCanvas> m_current;
  int32_t m_width = 0;
  int32_t m_height = 0;
};

}  // namespace tqm::microedition::lcdui
