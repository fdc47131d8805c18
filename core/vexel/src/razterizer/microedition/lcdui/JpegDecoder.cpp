// JPEG through libjpeg. Its fatal errors leave by longjmp from the error manager to one of the
// small C-style functions below, which hold no C++ objects and report a false result; the C++
// caller then destroys the decompressor and throws.
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

#include <csetjmp>
#include <vector>

#include "common/lang/DExceptionBase.h"
#include "raster/RasterPixelFormat.h"
#include "razterizer/microedition/lcdui/DecodedRows.h"
#include "razterizer/microedition/lcdui/ImageDecoders.h"
#include "razterizer/microedition/lcdui/ImageFormatDecoders.h"

namespace tqm::microedition::lcdui {

namespace {

constexpr JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
constexpr int kRgbComponents = 3;
constexpr size_t kBytesPerOutputPixel = 4;

struct JpegSession {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf exit{};
  jpeg_source_mgr source{};
  const JOCTET* data = nullptr;
  size_t length = 0;
  bool created = false;
};

JpegSession& sessionOf(j_common_ptr info) { return *static_cast<JpegSession*>(info->client_data); }

void leave(j_common_ptr info) { std::longjmp(sessionOf(info).exit, 1); }
void stayQuiet(j_common_ptr, int) {}
void stayQuiet(j_common_ptr) {}
void resetErrors(j_common_ptr info) {
  info->err->num_warnings = 0;
  info->err->msg_code = 0;
}

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

// Past the end of the data an end-of-image marker follows, so cut data ends the picture
// instead of failing it.
boolean fillInput(j_decompress_ptr info) {
  info->src->next_input_byte = kEndOfImage;
  info->src->bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

// A skip past the end stops at the end.
void skipInput(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& source = *info->src;
  if (static_cast<unsigned long>(count) > source.bytes_in_buffer) {
    fillInput(info);
    return;
  }
  source.next_input_byte += count;
  source.bytes_in_buffer -= static_cast<size_t>(count);
}

bool readJpegHeader(JpegSession& s) {
  if (setjmp(s.exit)) return false;
  jpeg_create_decompress(&s.info);
  s.created = true;
  s.source.init_source = initSource;
  s.source.fill_input_buffer = fillInput;
  s.source.skip_input_data = skipInput;
  s.source.resync_to_restart = jpeg_resync_to_restart;
  s.source.term_source = termSource;
  s.source.next_input_byte = s.data;
  s.source.bytes_in_buffer = s.length;
  s.info.src = &s.source;
  jpeg_read_header(&s.info, TRUE);
  // Rows of whole words (blue, green, red, unused) are the library's fast output, and convert
  // to RGB565 word by word.
  s.info.out_color_space = JCS_EXT_BGRX;
  s.info.scale_num = 1;
  s.info.scale_denom = 1;
  s.info.output_gamma = 1.0;
  return true;
}

bool readJpegRows(JpegSession& s, uint8_t* row, RasterSurface& surface) {
  if (setjmp(s.exit)) return false;
  jpeg_start_decompress(&s.info);
  const auto width = static_cast<int32_t>(s.info.output_width);
  while (s.info.output_scanline < s.info.output_height) {
    const auto y = static_cast<int32_t>(s.info.output_scanline);
    JSAMPROW rows[1] = {row};
    jpeg_read_scanlines(&s.info, rows, 1);
    storeXrgbRow(row, width, pixelRow(surface, y));
  }
  jpeg_finish_decompress(&s.info);
  return true;
}

// Owns the decompressor of one decode.
class JpegDecompressor {
 public:
  JpegDecompressor(const uint8_t* data, int32_t length) {
    m_session.info.err = jpeg_std_error(&m_session.errors);
    m_session.errors.error_exit = leave;
    m_session.errors.emit_message = stayQuiet;
    m_session.errors.output_message = stayQuiet;
    m_session.errors.reset_error_mgr = resetErrors;
    m_session.info.client_data = &m_session;
    m_session.data = data;
    m_session.length = static_cast<size_t>(length);
  }
  ~JpegDecompressor() {
    if (m_session.created) jpeg_destroy_decompress(&m_session.info);
  }
  JpegDecompressor(const JpegDecompressor&) = delete;
  JpegDecompressor& operator=(const JpegDecompressor&) = delete;

  JpegSession& session() { return m_session; }

 private:
  JpegSession m_session;
};

// libjpeg's failures are reported with the null-pointer code, as the image loaders expect.
[[noreturn]] void throwDecodingFailure(int32_t line) {
  lang::throwException(lang::DExceptionCode::NullPointer, kImageFactorySource, line);
}

}  // namespace

DPtr<DImageRaz> decodeJpeg(const uint8_t* data, int32_t length) {
  JpegDecompressor decompressor(data, length);
  JpegSession& session = decompressor.session();
  if (!readJpegHeader(session)) throwDecodingFailure(315);
  // Colour output is made from three components only; a grey picture fails as a whole.
  if (session.info.num_components != kRgbComponents) throwDecodingFailure(315);
  if (!decodableSize(session.info.image_width, session.info.image_height)) throwIO(326);
  const auto width = static_cast<int32_t>(session.info.image_width);
  const auto height = static_cast<int32_t>(session.info.image_height);
  DPtr<DImageRaz> image = DImageRaz::createUnfilled(width, height, RasterFormat::Rgb565);
  std::vector<uint8_t> row(static_cast<size_t>(width) * kBytesPerOutputPixel);
  if (!readJpegRows(session, row.data(), image->surface())) throwDecodingFailure(315);
  return image;
}

}  // namespace tqm::microedition::lcdui
