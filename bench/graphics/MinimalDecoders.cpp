/*
 * Decodes PNG, JPEG and GIF files held in memory to packed 8-bit RGB with libpng, libjpeg and
 * giflib, and encodes a synthetic photo-like picture to PNG and JPEG. PNG and GIF pull bytes
 * through a Reader cursor. libpng and libjpeg report errors by longjmp back to a setjmp in a
 * helper, so each public function creates the library state, calls the helper, then destroys the
 * state whether the helper succeeded or not.
 */
#include "MinimalDecoders.h"

#include <png.h>
#include <cstdio>
#include <jpeglib.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace {

// Cursor over the file string; a read past the end returns fewer bytes than asked.
struct Reader {
  const std::string* file;
  size_t at = 0;
  size_t read(void* out, size_t count) {
    const size_t n = std::min(count, file->size() - at);
    std::memcpy(out, file->data() + at, n);
    at += n;
    return n;
  }
};

void pngRead(png_structp png, png_bytep out, size_t count) {
  // A short read raises a libpng error, which jumps back to the setjmp in pngRows.
  if (static_cast<Reader*>(png_get_io_ptr(png))->read(out, count) != count) png_error(png, "end");
}

bool pngRows(png_structp png, png_infop info, std::vector<uint8_t>& rgb) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  // Palette and low-bit gray expand to 8 bits, 16-bit samples drop to 8, alpha is discarded and
  // gray is copied to three channels, so each row holds 3 bytes per pixel.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  // An interlaced image returns 7 passes, and each pass reads all rows into the same buffer,
  // filling in more pixels each time.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  rgb.resize(rowBytes * height);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, rgb.data() + y * rowBytes, nullptr);
  return true;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf exit;
};

// Replaces libjpeg's default error exit, which ends the process, with a jump back to jpegRows; the
// cast holds because manager is JpegError's first member.
void jpegExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->exit, 1); }

bool jpegRows(jpeg_decompress_struct& info, const std::string& file, std::vector<uint8_t>& rgb) {
  if (setjmp(reinterpret_cast<JpegError*>(info.err)->exit)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const size_t rowBytes = size_t{info.output_width} * 3;
  rgb.resize(rowBytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb.data() + info.output_scanline * rowBytes;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

int gifRead(GifFileType* gif, GifByteType* out, int count) {
  return static_cast<int>(static_cast<Reader*>(gif->UserData)->read(out, count));
}

bool gifFirstFrame(GifFileType* gif, std::vector<uint8_t>& rgb) {
  GifRecordType type;
  do {
    // Skips extension records block by block until the first image descriptor; reaching the
    // terminator first means there is no frame.
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == EXTENSION_RECORD_TYPE) {
      int code;
      GifByteType* block;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
      while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
  } while (type != IMAGE_DESC_RECORD_TYPE && type != TERMINATE_RECORD_TYPE);
  if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR) return false;
  const GifImageDesc& frame = gif->Image;
  // A frame's local colour map wins over the global one; with neither map, or an index beyond the
  // map, the pixel is black.
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
  rgb.resize(static_cast<size_t>(frame.Width) * frame.Height * 3);
  uint8_t* out = rgb.data();
  for (int y = 0; y < frame.Height; ++y) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
    for (GifPixelType index : line) {
      const GifColorType c = map && index < map->ColorCount ? map->Colors[index] : GifColorType{};
      *out++ = c.Red, *out++ = c.Green, *out++ = c.Blue;
    }
  }
  return true;
}

uint8_t photoSample(int x, int y, int channel, uint32_t& noise) {
  // A linear congruential step. noise >> 28 keeps the top four bits, 0 to 15, so after the -8 the
  // noise adds -8 to 7.
  noise = noise * 1664525u + 1013904223u;
  // sin times cos stays within -1 to 1, so the shade lies in 38 to 218 before noise.
  const double shade = 128 + 90 * std::sin(x * 0.013 + channel) * std::cos(y * 0.009 - channel);
  return static_cast<uint8_t>(std::clamp(shade + static_cast<int>(noise >> 28) - 8, 0.0, 255.0));
}

std::vector<uint8_t> photo(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  uint32_t noise = 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = photoSample(x, y, c, noise);
  return rgb;
}

}  // namespace

bool minimalPng(const std::string& file, std::vector<uint8_t>& rgb) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Reader reader{&file};
  png_set_read_fn(png, &reader, pngRead);
  const bool done = pngRows(png, info, rgb);
  png_destroy_read_struct(&png, &info, nullptr);
  return done;
}

bool minimalJpeg(const std::string& file, std::vector<uint8_t>& rgb) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegExit;
  const bool done = jpegRows(info, file, rgb);
  jpeg_destroy_decompress(&info);
  return done;
}

bool minimalGif(const std::string& file, std::vector<uint8_t>& rgb) {
  Reader reader{&file};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, gifRead, &error);
  if (!gif) return false;
  const bool done = gifFirstFrame(gif, rgb);
  DGifCloseFile(gif, &error);
  return done;
}

std::string encodePng(int width, int height) {
  std::vector<uint8_t> rgb = photo(width, height);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With a null buffer, the first call only stores the needed size; the second writes into a
  // string of that size, which is then trimmed to the bytes written.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  std::string file(size, '\0');
  png_image_write_to_memory(&image, file.data(), &size, 0, rgb.data(), 0, nullptr);
  file.resize(size);
  return file;
}

std::string encodeJpeg(int width, int height) {
  std::vector<uint8_t> rgb = photo(width, height);
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest allocates buffer and grows it as needed, which is why it is freed with free
  // after its bytes are copied out.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = rgb.data() + info.next_scanline * size_t{info.image_width} * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::string file(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return file;
}
