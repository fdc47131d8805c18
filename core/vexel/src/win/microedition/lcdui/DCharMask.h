#pragma once
// The coverage mask of one UTF-16 unit in one font: width x height bytes, row by row, 0 no ink
// to 255 full ink. The width is the advance.
#include <cstdint>
#include <memory>

#include "common/lang/DObject.h"

namespace tqm::microedition::lcdui {

class DCharMask : public lang::DObject {
 public:
  DCharMask(int32_t code, int32_t width, int32_t height) : m_code(code) { resize(width, height); }

  // A new zero-filled block; sizes below 0 count as 0.
  void resize(int32_t width, int32_t height);

  int32_t code() const { return m_code; }
  int32_t width() const { return m_width; }
  int32_t height() const { return m_height; }
  uint8_t* row(int32_t r) { return m_pixels.get() + static_cast<size_t>(r) * m_width; }
  uint8_t* pixels() { return m_pixels.get(); }

 private:
  int32_t m_code;
  int32_t m_width = 0;
  int32_t m_height = 0;
  std::unique_ptr<uint8_t[]> m_pixels;
};

}  // namespace tqm::microedition::lcdui
