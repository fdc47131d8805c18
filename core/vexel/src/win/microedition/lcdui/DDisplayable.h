#pragma once
// The base of everything the display can show: its size and whether it is the current one.
#include <cstdint>

#include "common/lang/DObject.h"

namespace tqm::microedition::lcdui {

class DDisplay;

class DDisplayable : public lang::DObject {
 public:
  // Not called by the host.
  virtual void sizeChanged(int32_t /*width*/, int32_t /*height*/) {}

  bool isShown() const { return m_shown; }
  int32_t getWidth() const { return m_width; }
  int32_t getHeight() const { return m_height; }

 protected:
  int32_t m_height = 0;
  int32_t m_width = 0;

 private:
  friend class DDisplay;

  bool m_shown = false;
};

}  // namespace tqm::microedition::lcdui
