/*
 * Converts between quarter-turn codes 0 to 3 and the system's display orientation values, and
 * derives a code and a frame origin offset from byte strides.
 */
#include "Orientation.h"

#include "SystemBindings.h"

namespace display {

namespace {

constexpr DWORD kOrientations[4] = {DMDO_0, DMDO_90, DMDO_180, DMDO_270};

DEVMODEW orientationRequest() {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_DISPLAYORIENTATION;
  return mode;
}

}  // namespace

int orientationFromStrides(long xStride, long yStride) {
  // x > 0 and y > 0 give 0, x > 0 and y ≤ 0 give 1, x ≤ 0 and y < 0 give 2, and any other case
  // gives 3.
  if (xStride > 0) return yStride > 0 ? 0 : 1;
  return yStride < 0 ? 2 : 3;
}

long originOffset(int orientation, int bitsPerPixel, long width, long height, long xStride,
                  long yStride) {
  switch (orientation) {
    // For example, 16 bits and height 320 give 2 − 640 = −638.
    case 1: return (bitsPerPixel + 7) / 8 - (bitsPerPixel * height) / 8;
    case 2: return (height - 1) * yStride + (width - 1) * xStride;
    case 3: return (width - 1) * xStride;
    default: return 0;
  }
}

int queryScreenOrientation() {
  DEVMODEW mode = orientationRequest();
  // CDS_TEST with the orientation field only reads the current value. A failed call, or a value
  // outside the table, gives 0.
  if (ChangeDisplaySettingsExBound(nullptr, &mode, nullptr, CDS_TEST, nullptr) != 0) return 0;
  for (int turn = 0; turn < 4; ++turn)
    if (mode.dmDisplayOrientation == kOrientations[turn]) return turn;
  return 0;
}

void setScreenOrientation(int orientation) {
  DEVMODEW mode = orientationRequest();
  // The mask keeps the index inside the table; for example, 5 picks DMDO_90.
  mode.dmDisplayOrientation = kOrientations[orientation & 3];
  ChangeDisplaySettingsExBound(nullptr, &mode, nullptr, 0, nullptr);
}

}  // namespace display
