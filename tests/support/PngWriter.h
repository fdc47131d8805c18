#pragma once
// Writes an image of the runtime as an 8-bit RGB PNG file, so that a person can look at what a
// test painted. The runtime itself only decodes PNG.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/lang/DPrimitiveArray.h"
#include "graphics_common/microedition/lcdui/DImage.h"

// False when the file cannot be written; the folders are made.
inline bool writePng(const std::filesystem::path& path,
                     tqm::lang::DPtr<tqm::microedition::lcdui::DImage> image) {
  const int32_t width = image->getWidth();
  const int32_t height = image->getHeight();
  tqm::lang::DPtr<tqm::lang::DintArray> argb = new tqm::lang::DintArray(width * height);
  image->getRGB(argb, 0, width, 0, 0, width, height);
  std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3);
  for (int32_t i = 0; i < width * height; ++i) {
    const uint32_t pixel = static_cast<uint32_t>(argb->data[i]);
    rgb[i * 3] = static_cast<png_byte>(pixel >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(pixel >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(pixel);
  }
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) png_write_row(png, &rgb[static_cast<size_t>(y) * width * 3]);
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return written;
}
