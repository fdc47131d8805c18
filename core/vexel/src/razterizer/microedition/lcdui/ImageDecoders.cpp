/*
 * Decodes images held in memory. The format is sniffed from masked leading-byte signatures, the
 * data's length is checked, and the work is dispatched to the PNG or JPEG decoder or, for GIF, to
 * giflib reading through a MemorySource. For GIF, size limits are checked on the header before a
 * loader is made. Failures throw IO exceptions that name the image factory's source.
 */
#include "razterizer/microedition/lcdui/ImageDecoders.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/lang/DExceptionBase.h"
#include "razterizer/microedition/lcdui/DGifLoader.h"
#include "razterizer/microedition/lcdui/ImageFormatDecoders.h"
#include "razterizer/microedition/lcdui/MemorySource.h"

namespace tqm::microedition::lcdui {

namespace {

// Data shorter than this is refused before sniffing; each signature still checks its own length in
// matches.
constexpr int32_t kShortestImage = 8;

// Leading bytes of each format; a mask byte of 0 is not compared. Each signature is checked
// over its own length.
struct Signature {
  ImageFormat format;
  std::string_view bytes;
  std::string_view mask;
};

using namespace std::string_view_literals;
// The first match wins; the zero mask bytes in the JPEG entry let any value stand in those two
// positions.
constexpr Signature kSignatures[] = {
    {ImageFormat::Png, "\x89PNG\r\n\x1A\n"sv, "\1\1\1\1\1\1\1\1"sv},
    {ImageFormat::Gif, "GIF87a"sv, "\1\1\1\1\1\1"sv},
    {ImageFormat::Gif, "GIF89a"sv, "\1\1\1\1\1\1"sv},
    {ImageFormat::Jpeg, "\xFF\xD8\xFF\xE0\0\0JFIF\0"sv, "\1\1\1\1\0\0\1\1\1\1\1"sv},
};

bool matches(const Signature& signature, const uint8_t* data, int32_t length) {
  // Data shorter than the signature simply does not match, so nothing is read past its end.
  if (length < static_cast<int32_t>(signature.bytes.size())) return false;
  for (size_t i = 0; i < signature.bytes.size(); ++i)
    if (signature.mask[i] && data[i] != static_cast<uint8_t>(signature.bytes[i])) return false;
  return true;
}

int readGif(GifFileType* gif, GifByteType* out, int count) {
  // giflib's read callback: a non-positive count returns 0 without touching the source.
  if (count < 1) return 0;
  // UserData is the MemorySource that was passed to DGifOpen.
  return static_cast<int>(static_cast<MemorySource*>(gif->UserData)->read(out, count));
}

// A loader on the bytes, which must outlive it.
DPtr<DGifLoader> openGif(MemorySource& source, bool keepPalette) {
  int error = 0;
  GifFileType* gif = DGifOpen(&source, readGif, &error);
  if (!gif) throwIO(402);
  // Bad or oversized screen sizes are refused before a loader exists, so the handle is closed here
  // first.
  if (gif->SWidth <= 0 || gif->SHeight <= 0 || !decodableSize(gif->SWidth, gif->SHeight)) {
    DGifCloseFile(gif, &error);
    throwIO(402);
  }
  return new DGifLoader(gif, keepPalette);
}

DPtr<DImageRaz> firstGifFrame(const uint8_t* data, int32_t length, bool keepPalette) {
  MemorySource source{data, static_cast<size_t>(length), 0};
  DPtr<DGifLoader> loader = openGif(source, keepPalette);
  // A still picture often asks for no display time; the first frame is taken whatever it asks.
  DPtr<DImageRaz> frame = loader->loadFrame();
  // Closed before the null check, so a missing frame still releases the loader before throwing.
  loader->close();
  if (!frame) throwIO(411);
  return frame;
}

std::vector<DPtr<DImageRaz>> gifFrames(const uint8_t* data, int32_t length) {
  MemorySource source{data, static_cast<size_t>(length), 0};
  DPtr<DGifLoader> loader = openGif(source, false);
  std::vector<DPtr<DImageRaz>> frames;
  DPtr<DImageRaz> first;
  int64_t area = 0;
  while (DPtr<DImageRaz> frame = loader->loadFrame()) {
    // Every frame counts toward the area, in 64 bits. Sixty-four 1024x1024 frames reach exactly
    // 2^26 and pass, and a sixty-fifth throws.
    area += int64_t{frame->getWidth()} * frame->getHeight();
    if (area > kLargestAnimationArea) throwIO(560);
    if (!first) first = frame;
    // Frames with zero delay add to the area but are not returned.
    if (frame->getFrameDelay() != 0) frames.push_back(frame);
  }
  loader->close();
  // When no frame has a delay, only the first frame is returned.
  if (frames.empty() && first) frames.push_back(first);
  if (frames.empty()) throwIO(560);
  return frames;
}

void checkData(const uint8_t* data, int32_t length) {
  if (!data || length < kShortestImage) throwIO(368);
}

}  // namespace

void throwIO(int32_t line) {
  lang::throwException(lang::DExceptionCode::IO, kImageFactorySource, line);
}

bool decodableSize(int64_t width, int64_t height) {
  // Computed in 64 bits so the product cannot overflow. A 2048x2048 image (2^22) passes, while a
  // 16384x16384 image passes the side checks but fails the area check.
  return width >= 0 && height >= 0 && width <= kLargestSide && height <= kLargestSide &&
         width * height <= kLargestArea;
}

ImageFormat imageFormatOf(const uint8_t* data, int32_t length) {
  // Null data is Unknown rather than an error; callers that need data call checkData first.
  if (!data) return ImageFormat::Unknown;
  for (const Signature& signature : kSignatures)
    if (matches(signature, data, length)) return signature.format;
  return ImageFormat::Unknown;
}

DPtr<DImageRaz> decodeImage(const uint8_t* data, int32_t length) {
  checkData(data, length);
  switch (imageFormatOf(data, length)) {
    case ImageFormat::Png: return decodePng(data, length, false);
    case ImageFormat::Gif: return firstGifFrame(data, length, false);
    case ImageFormat::Jpeg: return decodeJpeg(data, length);
    // throwIO never returns, so no value is needed after this default.
    default: throwIO(390);
  }
}

DPtr<DImageRaz> decodePaletteImage(const uint8_t* data, int32_t length) {
  checkData(data, length);
  switch (imageFormatOf(data, length)) {
    case ImageFormat::Png: return decodePng(data, length, true);
    case ImageFormat::Gif: return firstGifFrame(data, length, true);
    // JPEG has no palette path, so JPEG data throws here like unknown data does.
    default: throwIO(470);
  }
}

std::vector<DPtr<DImageRaz>> decodeFrames(const uint8_t* data, int32_t length) {
  checkData(data, length);
  if (imageFormatOf(data, length) == ImageFormat::Gif) return gifFrames(data, length);
  // PNG, JPEG and unrecognised data all go through decodeImage, which throws for unknown formats.
  return {decodeImage(data, length)};
}

}  // namespace tqm::microedition::lcdui
