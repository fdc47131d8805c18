// PNG through libpng. libpng reports errors by longjmp, so every library call runs inside one
// of the small C-style functions below, which hold no C++ objects and turn a jump into a false
// result; the C++ caller then destroys the structures and throws.
#include <png.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <utility>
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

// Turns one row of the library's output into an image row.
using RowConverter = void (*)(const void* context, const uint8_t* row, int32_t width,
                              uint8_t* out);

struct PngRows {
  uint8_t* const* rows = nullptr;  // where the library writes each row
  int32_t count = 0;               // rows read in each pass
  RowConverter convert = nullptr;  // set: a kept row is converted as soon as it is read
  const void* context = nullptr;
  uint8_t* const* out = nullptr;  // each row's image row; null for a row that is not kept
  int32_t width = 0;
};

// Rows [top, bottom) of the picture, held by `image`.
struct KeptBand {
  int32_t top;
  int32_t bottom;
  DImageRaz* image;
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

bool readPngRows(PngSession& s, int passes, const PngRows& r) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  for (int pass = 0; pass < passes; ++pass) {
    for (int32_t y = 0; y < r.count; ++y) {
      png_read_row(s.png, r.rows[y], nullptr);
      if (r.convert && r.out[y]) r.convert(r.context, r.rows[y], r.width, r.out[y]);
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

void storeIndexedRow(const void* colors, const uint8_t* row, int32_t width, uint8_t* out) {
  const auto* rgb565 = static_cast<const uint16_t*>(colors);
  auto* pixels = reinterpret_cast<uint16_t*>(out);
  for (int32_t x = 0; x < width; ++x) pixels[x] = rgb565[row[x]];
}

void storeRgbTargetRow(const void*, const uint8_t* row, int32_t width, uint8_t* out) {
  storeRgbRow(row, width, out);
}

// Reads the rows into the kept bands: straight into their images when the library's output is
// their layout, else converted from a buffer of one row (or of every kept row, which interlaced
// passes fill bit by bit). Rows that are not kept pass through one scratch row. Without
// interlacing the read stops after the last kept row, so a whole decode reads every row.
void readRows(PngSession& session, const PngInfo& info, int passes, size_t rowBytes,
              const std::vector<KeptBand>& bands, RowConverter convert, const void* context) {
  auto count = static_cast<int32_t>(info.height);
  if (passes == 1) {
    count = 0;
    for (const KeptBand& band : bands) count = std::max(count, band.bottom);
  }
  std::vector<uint8_t*> out(static_cast<size_t>(count), nullptr);
  for (const KeptBand& band : bands) {
    if (!convert && rowBytes > static_cast<size_t>(band.image->surface().descriptor().pitch))
      throwIO(231);
    for (int32_t y = band.top; y < band.bottom; ++y)
      out[static_cast<size_t>(y)] = pixelRow(band.image->surface(), y - band.top);
  }
  std::vector<uint8_t> scratch(rowBytes);
  std::vector<uint8_t*> rows(out.size(), scratch.data());
  std::vector<uint8_t> held;
  const bool convertAfterPasses = convert && passes > 1;
  if (convertAfterPasses) {
    held.resize(rowBytes * static_cast<size_t>(std::count_if(out.begin(), out.end(),
                                                             [](uint8_t* o) { return o; })));
    uint8_t* next = held.data();
    for (size_t y = 0; y < out.size(); ++y)
      if (out[y]) rows[y] = std::exchange(next, next + rowBytes);
  } else if (!convert) {
    for (size_t y = 0; y < out.size(); ++y)
      if (out[y]) rows[y] = out[y];
  }
  const auto width = static_cast<int32_t>(info.width);
  const PngRows reads{rows.data(), count, convertAfterPasses ? nullptr : convert, context,
                      out.data(), width};
  if (!readPngRows(session, passes, reads)) throwIO(241);
  if (convertAfterPasses)
    for (size_t y = 0; y < out.size(); ++y)
      if (out[y]) convert(context, rows[y], width, out[y]);
}

PngOutput outputFor(int colorType, bool keepPalette) {
  if (keepPalette || colorType == PNG_COLOR_TYPE_PALETTE) return PngOutput::Indices;
  return colorType == PNG_COLOR_TYPE_RGB_ALPHA ? PngOutput::Argb : PngOutput::Rgb;
}

}  // namespace

DecodedBands decodePngBands(const uint8_t* data, int32_t length, bool keepPalette,
                            std::span<const RowRange> ranges) {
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

  const int32_t format = output == PngOutput::Argb ? RasterFormat::Argb8888
                         : keepPalette                ? RasterFormat::Index8
                                                      : RasterFormat::Rgb565;
  DecodedBands decoded{width, height, {}};
  std::vector<KeptBand> kept;
  for (const RowRange& range : ranges) {
    const int32_t top = std::clamp(range.top, 0, height);
    const int32_t bottom = std::clamp(range.bottom, top, height);
    DPtr<DImageRaz> band;
    if (bottom > top) {
      band = DImageRaz::createUnfilled(width, bottom - top, format);
      kept.push_back({top, bottom, band.get()});
    }
    decoded.bands.push_back(band);
  }
  bool anyKeyed = false;
  const auto colors = paletteColors(info, anyKeyed);
  std::array<uint16_t, PNG_MAX_PALETTE_LENGTH> rgb565{};
  for (int i = 0; i < info.paletteCount; ++i)
    rgb565[i] = static_cast<uint16_t>(rasterColorToPixel(RasterFormat::Rgb565, colors[i]));
  if (output == PngOutput::Rgb)
    readRows(session, info, passes, rowBytes, kept, storeRgbTargetRow, nullptr);
  else if (output == PngOutput::Indices && !keepPalette)
    readRows(session, info, passes, rowBytes, kept, storeIndexedRow, rgb565.data());
  else
    readRows(session, info, passes, rowBytes, kept, nullptr, nullptr);
  if (output != PngOutput::Indices) return decoded;
  for (const KeptBand& band : kept) {
    if (keepPalette) {
      RasterPalette& palette = *band.image->surface().descriptor().palette;
      for (int i = 0; i < std::min(info.paletteCount, palette.count()); ++i)
        palette.setColor(i, colors[i]);
      palette.buildConverted(RasterFormat::Rgb565);
    }
    band.image->setTransparent(anyKeyed);
  }
  return decoded;
}

DPtr<DImageRaz> decodePng(const uint8_t* data, int32_t length, bool keepPalette) {
  const RowRange whole{0, INT32_MAX};
  return decodePngBands(data, length, keepPalette, {&whole, 1}).bands.front();
}

}  // namespace tqm::microedition::lcdui
