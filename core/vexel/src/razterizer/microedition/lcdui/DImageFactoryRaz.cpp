/*
 * Creates raster images: from encoded bytes, streams or named resources, as transformed copies of
 * other images, blank at a size, and from ARGB int arrays, plus arrays of frames from multi-frame
 * data. Encoded data goes through decode, which picks the palette-keeping decoder or the plain
 * one; stream input is first read into memory. A named resource is looked up in the mounted
 * archive before the file system. Transformed copies accept only NONE, MIRROR, ROT90, ROT180 and
 * ROT270, and they carry over the transparency flag and the palette. Bad arguments throw language
 * exceptions through fail.
 */
#include "razterizer/microedition/lcdui/DImageFactoryRaz.h"

#include "common/io/D7zipInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "raster/RasterBlit.h"
#include "raster/RasterPixelFormat.h"
#include "razterizer/microedition/lcdui/ArgbArrayRows.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"
#include "razterizer/microedition/lcdui/DPaletteRaz.h"
#include "razterizer/microedition/lcdui/ImageDecoders.h"
#include "razterizer/microedition/lcdui/ImagePlacement.h"
#include "razterizer/microedition/lcdui/StreamBytes.h"
#include "win/io/DFileInputStream.h"

namespace tqm::microedition::lcdui {

namespace {

namespace Code = lang::DExceptionCode;

// The frame decoder looks at this many leading bytes before it reads the rest.
constexpr int32_t kSignatureBytes = 11;

// Marked noreturn, so checks that call it need no code path after the throw.
[[noreturn]] void fail(int32_t code, int32_t line) {
  lang::throwException(code, kImageFactorySource, line);
}

template <class T>
void requireObject(const DPtr<T>& object, int32_t line) {
  if (!object) fail(Code::NullPointer, line);
}

// The mirrored rotations MIRROR_ROT90, MIRROR_ROT180 and MIRROR_ROT270 are not accepted, so
// transformedCopy throws IllegalArgument for them.
bool copyableTransform(int32_t transform) {
  return transform == Transform::NONE || transform == Transform::MIRROR ||
         transform == Transform::ROT180 || transform == Transform::ROT90 ||
         transform == Transform::ROT270;
}

DPtr<DImageRaz> transformedCopy(DImageRaz& source, int32_t transform) {
  if (!copyableTransform(transform)) fail(Code::IllegalArgument, 651);
  const RasterSurface& pixels = source.surface();
  // NONE gives a plain clone; the other accepted transforms produce a reoriented surface.
  DPtr<DImageRaz> copy = DImageRaz::adopt(transform == Transform::NONE
                                              ? pixels.clone(nullptr)
                                              : pixels.transformed(orientationOf(transform), nullptr));
  copy->setTransparent(source.isTransparent());
  if (source.hasPalette()) copy->setPalette(source.getPalette());
  return copy;
}

DPtr<DImageRaz> decode(const int8_t* data, int32_t length, bool keepPalette) {
  // Reinterprets the signed bytes as unsigned without copying; the values stay the same bit
  // patterns.
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  return keepPalette ? decodePaletteImage(bytes, length) : decodeImage(bytes, length);
}

DPtr<DString> nameFrom(DInputStream& stream) { return u"(DImageRaz) " + stream.getName(); }

// The current archive's entry of that name, else the plain file.
DPtr<DInputStream> openResource(DPtr<DString> name) {
  requireObject(name, 698);
  DPtr<DInputStream> stream;
  try {
    // A thrown lookup failure is swallowed, so a missing archive or entry never reaches the
    // caller.
    stream = io::D7zipInputStream::open(name);
  } catch (const lang::DExceptionBase&) {
    // No archive is mounted or it lacks the entry: the plain file stands in.
  }
  // Also covers an archive lookup that returns null without throwing.
  if (!stream) stream = io::DFileInputStream::open(name, false);
  return stream;
}

}  // namespace

// Registers a new instance as the factory returned by the base class.
void DImageFactoryRaz::install() { setInstance(new DImageFactoryRaz()); }

DPtr<DImage> DImageFactoryRaz::createImage(const int8_t* data, int32_t length) {
  return decode(data, length, false);
}

DPtr<DImage> DImageFactoryRaz::createImage(DPtr<DbyteArray> data, int32_t offset,
                                           int32_t length) {
  requireObject(data, 612);
  // Offset must lie inside the array, so an empty array always fails; the length test subtracts
  // instead of adding, so it cannot overflow: array length 16, offset 8 and length 10 fail,
  // because 10 > 8.
  if (offset < 0 || offset >= data->length || length > data->length - offset)
    fail(Code::ArrayIndexOutOfBounds, 615);
  return decode(data->data + offset, length, false);
}

DPtr<DImage> DImageFactoryRaz::createImage(DPtr<DImage> source, int32_t transform) {
  return transformedCopy(razImageOf(source), transform);
}

DPtr<DImage> DImageFactoryRaz::createImage(int32_t width, int32_t height) {
  return DImageRaz::createImage(width, height);
}

DPtr<DImage> DImageFactoryRaz::createImage(DPtr<DInputStream> stream, int32_t transform,
                                           bool keepPalette) {
  requireObject(stream, 540);
  DPtr<DbyteArray> kept;
  // kept is passed along with the stream and stays in scope until decoding has finished with
  // bytes.
  const std::span<const uint8_t> bytes = bytesOf(*stream, kept);
  DPtr<DImageRaz> image = decode(reinterpret_cast<const int8_t*>(bytes.data()),
                                 static_cast<int32_t>(bytes.size()), keepPalette);
  // The transform is applied after decoding, and the name is set on the image that is returned.
  if (transform != Transform::NONE) image = transformedCopy(*image, transform);
  image->setName(nameFrom(*stream));
  return image;
}

DPtr<DImage> DImageFactoryRaz::createImage(DPtr<DString> name, int32_t transform,
                                           bool keepPalette) {
  return createImage(openResource(std::move(name)), transform, keepPalette);
}

DPtr<DImage> DImageFactoryRaz::createRGBImage(DPtr<DintArray> rgb, int32_t width, int32_t height,
                                              int32_t pitch, bool processAlpha) {
  requireObject(rgb, 725);
  if (width < 1 || height < 1) fail(Code::IllegalArgument, 727);
  // Multiplied in 64 bits so large sides cannot overflow: 70000 by 70000 is 4.9e9, beyond int32.
  if (int64_t{width} * height > rgb->length) fail(Code::ArrayIndexOutOfBounds, 729);
  RasterSurface rows(argbRowsOf(*rgb, width, height, pitch, kImageFactorySource, 729));
  DPtr<DImageRaz> image = DImageRaz::createImage(
      width, height, processAlpha ? RasterFormat::Argb8888 : RasterFormat::Rgb565);
  image->setTransparent(false);
  image->surface().blit(0, 0, &rows, nullptr, RasterOrientation::Normal);
  return image;
}

DPtr<DImage> DImageFactoryRaz::createRGBImage(DPtr<DintArray> rgb, int32_t width, int32_t height,
                                              bool processAlpha) {
  // Tightly packed rows take 4 bytes per pixel, so width 100 gives a pitch of 400; anything past
  // INT32_MAX is capped.
  const int64_t pitch = int64_t{width} * 4;
  return createRGBImage(std::move(rgb), width, height,
                        pitch > INT32_MAX ? INT32_MAX : static_cast<int32_t>(pitch), processAlpha);
}

DPtr<DObjectArray> DImageFactoryRaz::createImages(DPtr<DInputStream> stream, int32_t transform) {
  requireObject(stream, 566);
  DPtr<DbyteArray> bytes = readToEnd(*stream);
  // Data shorter than the signature throws IO before the frame decoder runs.
  if (bytes->length < kSignatureBytes) fail(Code::IO, 570);
  std::vector<DPtr<DImageRaz>> frames =
      decodeFrames(reinterpret_cast<const uint8_t*>(bytes->data), bytes->length);
  // One slot per decoded frame, in decode order.
  DPtr<DObjectArray> images = new DObjectArray(static_cast<int32_t>(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) {
    DPtr<DImageRaz> frame = frames[i];
    if (transform != Transform::NONE) {
      frame = transformedCopy(*frame, transform);
      frame->setName(nameFrom(*stream));
    }
    images->data[i] = frame;
  }
  return images;
}

DPtr<DObjectArray> DImageFactoryRaz::createImages(DPtr<DString> name, int32_t transform) {
  return createImages(openResource(std::move(name)), transform);
}

}  // namespace tqm::microedition::lcdui
