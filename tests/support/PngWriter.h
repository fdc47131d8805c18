/*
 * Opens the file, builds a libpng write struct and an 8-bit RGB header, turns each ARGB row into
 * packed RGB and writes it. The struct is destroyed and the file closed on every path, and the
 * result tells whether the last row and the end were written.
 */
#pragma once
// Writes ARGB pixels as an 8-bit RGB PNG file, for pictures that people look at.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline bool writePng(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& argb) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  // A libpng error jumps back here with a non-zero value, which skips the writes and leaves
  // `written` false.
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // `argb` must hold width × height pixels, row by row; 0xFF336699 becomes bytes 0x33, 0x66,
        // 0x99, with alpha dropped.
        const uint32_t pixel = argb[static_cast<size_t>(y) * width + x];
        row[x * 3] = static_cast<png_byte>(pixel >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(pixel >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(pixel);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return written;
}
