#pragma once
// The library's public face: create a display over a window, then draw frames between
// BeginScene and Swap into the buffer GetBackBuffer gives.
#include <cstdint>

#include "platform/window.h"

namespace display {

// Orientation codes: quarter turns, 4 for no preference (or unknown).
inline constexpr int32_t kOrientationAny = 4;
// Swap effects: 0 asks for the default (discard).
inline constexpr int32_t kSwapDiscard = 1;  // the back buffer is undefined after a swap
inline constexpr int32_t kSwapKeep = 2;  // the back buffer keeps its contents

struct DisplayParams {
  int32_t width;
  int32_t height;
  int32_t orientation;
  int32_t swapEffect;
};

// A 16-bit RGB565 surface.
struct Buffer {
  int32_t width;
  int32_t height;
  int32_t pitch;  // bytes per row
  uint8_t* pixels;
  bool ownsMemory;
};

struct UpdateRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

class DisplayImpl;

class Display {
 public:
  // Null on failure; on success `params` receives the parameters in effect.
  static Display* Create(HWND window, DisplayParams* params);
  // Destroys the internal object; the caller then deletes the handle.
  void Destroy();

  bool BeginScene();
  // Inside a frame: the buffer to draw into; null outside one.
  Buffer* GetBackBuffer();
  DisplayParams GetParams() const;
  // Returns the full-width flag (nonzero once created: the rectangle stays the whole screen).
  int SetUpdateRect(const UpdateRect* rect);
  // Bit 0 of flags waits for the display before copying; bit 1 asks for a whole frame.
  // 0 when no frame was begun or the display is inactive.
  int Swap(int flags);
  // Shows a frame drawn outside the back buffer, as drawing it into the back buffer and Swap(0)
  // would, in one copy where the driver can show it from where it lies; the back buffer then
  // keeps what it held. 0 when the display is inactive or no frame could be begun.
  int SwapFrom(const Buffer* frame);

 private:
  explicit Display(DisplayImpl* impl) : m_impl(impl) {}
  DisplayImpl* m_impl;
};

}  // namespace display
