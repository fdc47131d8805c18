#pragma once
// The internal display object: parameters in effect, the driver, the software back buffer and
// the frame in progress. DisplayImpl adds the window hook, detection and the shell's
// full-screen state.
#include <memory>

#include "Driver.h"

namespace display {

class DisplayCore {
 public:
  explicit DisplayCore(HWND window);
  virtual void activate();
  virtual void deactivate();
  virtual void repaint();
  virtual ~DisplayCore();
  virtual bool Initialize(DisplayParams& params);
  virtual std::unique_ptr<Driver> CreateDriver(const DisplayParams& params) = 0;

  bool beginScene();
  Buffer* backBuffer() const;
  const DisplayParams& params() const { return m_params; }
  int swap(int flags);
  // A frame drawn outside the back buffer, shown as if copied into it and swapped.
  int show(const Buffer& frame);
  HWND window() const { return m_window; }

 protected:
  // Clamps, rounds and hands the rectangle to the driver; returns the full-width flag.
  int applyUpdateRect(const UpdateRect* rect);

  HWND m_window;
  DisplayParams m_params{0, 0, 0, kSwapDiscard};
  std::unique_ptr<Driver> m_driver;
  Buffer* m_backBuffer = nullptr;
  Buffer* m_frame = nullptr;
  UpdateRect m_rect{};
  bool m_fullWidth = false;
  bool m_active = true;
};

}  // namespace display
