// PNG through libpng. libpng reports errors by longjmp, so every library call runs inside one
// of the small C-style functions below, which hold no C++ objects and turn a jump into a false
// result; the C++ caller then destroys the structures and throws.
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "common/lang/DExceptionBase.h"
#include "raster/RasterPalette.h"
#include "raster/RasterPixelFormat.h"
#include "razterizer/microedition/lcdui/DecodedRows.h"
#include "razterizer/microedition/lcdui/ImageDecoders.h"
#include "razterizer/microedition/lcdui/ImageFormatDecoders.h"
#include "razterizer/microedition/lcdui/MemorySource.h"

namespace tqm::microedition::lcdui {

namespace {

// What the rows become.
enum class PngOutput {
  Indices,  // palette indices, one byte each
  Argb,     // bytes blue, green, red, alpha: 0xAARRGGBB words
  Rgb,      // byte triples
};

struct PngInfo {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
  int paletteCount = 0;
  png_color palette[PNG_MAX_PALETTE_LENGTH] = {};
  int alphaCount = 0;
  png_byte alpha[PNG_MAX_PALETTE_LENGTH] = {};
};

struct PngSession {
  png_structp png = nullptr;
  png_infop info = nullptr;
  MemorySource source;
};

// Receives each finished row.
using RowSink = void (*)(void* target, int32_t y, const uint8_t* row);

struct PngRows {
  uint8_t* buffer = nullptr;
  size_t pitch = 0;       // between rows of a buffer that holds every row
  bool wholeImage = false;  // false: one row, handed on as soon as it is read
  RowSink sink = nullptr;   // null: the buffer is the image itself
  void* target = nullptr;
};

void readFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (source->read(out, count) != count) png_error(png, "truncated");
}

void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

bool readPngInfo(PngSession& s, PngInfo& out) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_read_info(s.png, s.info);
  png_get_IHDR(s.png, s.info, &out.width, &out.height, &out.bitDepth, &out.colorType,
               &out.interlace, nullptr, nullptr);
  png_colorp palette = nullptr;
  if (png_get_PLTE(s.png, s.info, &palette, &out.paletteCount) != 0)
    std::memcpy(out.palette, palette, sizeof(png_color) * out.paletteCount);
  png_bytep alpha = nullptr;
  if (out.colorType == PNG_COLOR_TYPE_PALETTE &&
      png_get_tRNS(s.png, s.info, &alpha, &out.alphaCount, nullptr) != 0)
    std::memcpy(out.alpha, alpha, out.alphaCount);
  return true;
}

bool setPngOutput(PngSession& s, PngOutput output, int colorType, size_t& rowBytes,
                  int& passes) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_strip_16(s.png);
  png_set_packing(s.png);
  if (output == PngOutput::Argb) {
    png_set_bgr(s.png);
  } else {
    png_set_strip_alpha(s.png);
    if (output == PngOutput::Rgb && !(colorType & PNG_COLOR_MASK_COLOR))
      png_set_gray_to_rgb(s.png);
  }
  passes = png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  rowBytes = png_get_rowbytes(s.png, s.info);
  return true;
}

bool readPngRows(PngSession& s, int32_t height, int passes, const PngRows& rows) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  for (int pass = 0; pass < passes; ++pass) {
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* row = rows.wholeImage ? rows.buffer + y * rows.pitch : rows.buffer;
      png_read_row(s.png, row, nullptr);
      if (!rows.wholeImage) rows.sink(rows.target, y, row);
    }
  }
  return true;
}

// Owns the read and info structures of one decode.
class PngStructs {
 public:
  PngStructs(const uint8_t* data, int32_t length) {
    m_session.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!m_session.png) throwIO(140);
    m_session.info = png_create_info_struct(m_session.png);
    if (!m_session.info) {
      png_destroy_read_struct(&m_session.png, nullptr, nullptr);
      throwIO(146);
    }
    m_session.source = {data, static_cast<size_t>(length), 0};
    png_set_read_fn(m_session.png, &m_session.source, readFromMemory);
  }
  ~PngStructs() { png_destroy_read_struct(&m_session.png, &m_session.info, nullptr); }
  PngStructs(const PngStructs&) = delete;
  PngStructs& operator=(const PngStructs&) = delete;

  PngSession& session() { return m_session; }

 private:
  PngSession m_session;
};

// Palette entries as 0x00RRGGBB; an entry of alpha 0 becomes the colour key, partial alpha
// is drawn opaque.
std::array<uint32_t, PNG_MAX_PALETTE_LENGTH> paletteColors(const PngInfo& info,
                                                            bool& anyKeyed) {
  std::array<uint32_t, PNG_MAX_PALETTE_LENGTH> colors{};
  anyKeyed = false;
  for (int i = 0; i < info.paletteCount; ++i) {
    const png_color& c = info.palette[i];
    colors[i] = static_cast<uint32_t>(c.red) << 16 | c.green << 8 | c.blue;
    if (i < info.alphaCount && info.alpha[i] == 0) {
      colors[i] = kKeyColor;
      anyKeyed = true;
    }
  }
  return colors;
}

struct IndexedTarget {
  RasterSurface* surface;
  int32_t width;
  const uint16_t* colors;  // 256 entries
};

void storeIndexedRow(void* target, int32_t y, const uint8_t* row) {
  auto& to = *static_cast<IndexedTarget*>(target);
  auto* out = reinterpret_cast<uint16_t*>(pixelRow(*to.surface, y));
  for (int32_t x = 0; x < to.width; ++x) out[x] = to.colors[row[x]];
}

struct RgbTarget {
  RasterSurface* surface;
  int32_t width;
};

void storeRgbTargetRow(void* target, int32_t y, const uint8_t* row) {
  auto& to = *static_cast<RgbTarget*>(target);
  storeRgbRow(row, to.width, pixelRow(*to.surface, y));
}

// Reads every row: straight into the image when its layout is the library's output, else
// through a buffer of one row (or of every row, which interlaced passes fill bit by bit).
void readRows(PngSession& session, const PngInfo& info, int passes, size_t rowBytes,
              DImageRaz& image, RowSink sink, void* target) {
  const auto height = static_cast<int32_t>(info.height);
  PngRows rows;
  std::vector<uint8_t> buffer;
  if (!sink) {
    const RasterDescriptor& desc = image.surface().descriptor();
    if (rowBytes > static_cast<size_t>(desc.pitch)) throwIO(231);
    rows = {static_cast<uint8_t*>(desc.pixels), static_cast<size_t>(desc.pitch), true, nullptr,
            nullptr};
  } else {
    const bool wholeImage = passes > 1;
    buffer.resize(rowBytes * (wholeImage ? info.height : 1));
    rows = {buffer.data(), rowBytes, wholeImage, sink, target};
  }
  if (!readPngRows(session, height, passes, rows)) throwIO(241);
  if (sink && rows.wholeImage)
    for (int32_t y = 0; y < height; ++y) sink(target, y, buffer.data() + y * rowBytes);
}

PngOutput outputFor(int colorType, bool keepPalette) {
  if (keepPalette || colorType == PNG_COLOR_TYPE_PALETTE) return PngOutput::Indices;
  return colorType == PNG_COLOR_TYPE_RGB_ALPHA ? PngOutput::Argb : PngOutput::Rgb;
}

}  // namespace

DPtr<DImageRaz> decodePng(const uint8_t* data, int32_t length, bool keepPalette) {
  PngStructs structs(data, length);
  PngSession& session = structs.session();
  PngInfo info;
  if (!readPngInfo(session, info)) throwIO(193);
  if (keepPalette && info.colorType != PNG_COLOR_TYPE_PALETTE) throwIO(262);
  if (!decodableSize(info.width, info.height)) throwIO(264);
  const PngOutput output = outputFor(info.colorType, keepPalette);
  size_t rowBytes = 0;
  int passes = 1;
  if (!setPngOutput(session, output, info.colorType, rowBytes, passes)) throwIO(268);
  const auto width = static_cast<int32_t>(info.width);
  const auto height = static_cast<int32_t>(info.height);

  if (output == PngOutput::Argb) {
    DPtr<DImageRaz> image = DImageRaz::createUnfilled(width, height, RasterFormat::Argb8888);
    readRows(session, info, passes, rowBytes, *image, nullptr, nullptr);
    return image;
  }
  if (output == PngOutput::Rgb) {
    DPtr<DImageRaz> image = DImageRaz::createUnfilled(width, height, RasterFormat::Rgb565);
    RgbTarget target{&image->surface(), width};
    readRows(session, info, passes, rowBytes, *image, storeRgbTargetRow, &target);
    return image;
  }
  bool anyKeyed = false;
  const auto colors = paletteColors(info, anyKeyed);
  if (keepPalette) {
    DPtr<DImageRaz> image = DImageRaz::createUnfilled(width, height, RasterFormat::Index8);
    readRows(session, info, passes, rowBytes, *image, nullptr, nullptr);
    RasterPalette& palette = *image->surface().descriptor().palette;
    for (int i = 0; i < std::min(info.paletteCount, palette.count()); ++i)
      palette.setColor(i, colors[i]);
    palette.buildConverted(RasterFormat::Rgb565);
    image->setTransparent(anyKeyed);
    return image;
  }
  std::array<uint16_t, PNG_MAX_PALETTE_LENGTH> rgb565{};
  for (int i = 0; i < info.paletteCount; ++i)
    rgb565[i] = static_cast<uint16_t>(rasterColorToPixel(RasterFormat::Rgb565, colors[i]));
  DPtr<DImageRaz> image = DImageRaz::createUnfilled(width, height, RasterFormat::Rgb565);
  IndexedTarget target{&image->surface(), width, rgb565.data()};
  readRows(session, info, passes, rowBytes, *image, storeIndexedRow, &target);
  image->setTransparent(anyKeyed);
  return image;
}

}  // namespace tqm::microedition::lcdui
