#pragma once
// Orientation codes (quarter turns) as the screen, the frame buffer and the strides give them.
#include <cstdint>

namespace display {

// From the byte strides of one step right (x) and one step down (y) on the upright screen.
int orientationFromStrides(long xStride, long yStride);
// Bytes from the address of the upright pixel (0, 0) to the lowest address of the frame, for
// upright sides width x height.
long originOffset(int orientation, int bitsPerPixel, long width, long height, long xStride,
                  long yStride);
// The screen's current orientation (0 when it cannot be asked), and setting it.
int queryScreenOrientation();
void setScreenOrientation(int orientation);

}  // namespace display
