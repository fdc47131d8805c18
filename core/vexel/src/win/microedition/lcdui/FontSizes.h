#pragma once
// The mapping from a font request to the pixel height asked of the platform, and the platform
// face name of each face code.
#include <cstdint>

namespace tqm::microedition::lcdui {

namespace FontSize {
inline constexpr int32_t MEDIUM = 0;
inline constexpr int32_t SMALL = 8;
inline constexpr int32_t LARGE = 16;
}  // namespace FontSize

// sizeMode 1: the named sizes in points at `dpi` (negative: a character height), shrunk to
// eight tenths under pixel doubling; sizeMode 0: the size in pixels; otherwise 0, the
// platform's default.
int32_t fontPixelHeight(int32_t size, int32_t sizeMode, int32_t dpi, bool pixelDoubling);

// "Tahoma" for the system face 0, "Courier New" for 32 and 64; any other code gets the system
// face.
const char16_t* fontFaceName(int32_t face);

}  // namespace tqm::microedition::lcdui
