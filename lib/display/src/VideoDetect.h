#pragma once
// What the device offers, found once per process: its native mode, the modes a display can be
// created in, and the driver kinds worth trying (tried from the last appended).
#include <vector>

#include "Records.h"
#include "platform/window.h"

namespace display {

struct SupportedMode {
  int width;
  int height;
  int orientation;
};

struct VideoDetect {
  Mode mode;
  std::vector<SupportedMode> modes;
  std::vector<int> candidates;
};

// Made on first use; `window` serves the probes that need one (GX opens the display).
const VideoDetect& videoDetect(HWND window);
void resetVideoDetect();

// The modes a native mode allows (all four turns when both sides are multiples of 16).
std::vector<SupportedMode> supportedModes(const Mode& mode);

}  // namespace display
