#pragma once
// Turning PNG, JPEG and GIF bytes held in memory into images. The format comes from the
// leading bytes, never from a name.
#include <cstdint>
#include <vector>

#include "razterizer/microedition/lcdui/DImageRaz.h"

namespace tqm::microedition::lcdui {

enum class ImageFormat { Unknown, Png, Gif, Jpeg };

// The image factory's failures, the decoders' among them, name this source.
inline constexpr const char16_t* kImageFactorySource =
    u"..\\..\\src\\razterizer\\microedition\\lcdui\\DImageFactoryRaz";
// DIOException from the image factory's `line`.
[[noreturn]] void throwIO(int32_t line);

// JPEG files are recognised only when they start with a JFIF segment.
ImageFormat imageFormatOf(const uint8_t* data, int32_t length);

// Pictures this large are refused with DIOException before any pixel memory is taken: a
// header of a few bytes must not make the decoder allocate gigabytes. An animation is refused
// once its frames together pass the second limit, since each frame is a picture of its own.
inline constexpr int32_t kLargestSide = 16384;
inline constexpr int64_t kLargestArea = int64_t{1} << 22;
inline constexpr int64_t kLargestAnimationArea = int64_t{1} << 26;
bool decodableSize(int64_t width, int64_t height);

// A PNG, the first frame of a GIF or a JPEG. Failures throw DIOException, except libjpeg's,
// which throw DNullPointerException.
DPtr<DImageRaz> decodeImage(const uint8_t* data, int32_t length);
// A palette PNG or the first frame of a GIF as 8-bit indices with their palette.
DPtr<DImageRaz> decodePaletteImage(const uint8_t* data, int32_t length);
// The frames of a GIF that have a display time, or its first frame when none has; one image
// for PNG and JPEG.
std::vector<DPtr<DImageRaz>> decodeFrames(const uint8_t* data, int32_t length);

}  // namespace tqm::microedition::lcdui
