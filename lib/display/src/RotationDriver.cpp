// Frames drawn upright in a buffer of our own and turned into the wrapped driver's frame in
// 16 x 16 tiles. Tiles cut by a side that is not a multiple of 16 are turned pixel by pixel.
#include <algorithm>
#include <cstring>

#include "CopyRoutines.h"
#include "Driver.h"

namespace display {

namespace {

// A pixel position in the rotation buffer.
struct Place {
  int x;
  int y;
};

// The pixel of the rotation buffer that lands on pixel (x, y) of the inner frame.
Place sourceOf(int turn, int x, int y, int innerWidth, int innerHeight) {
  switch (turn) {
    // Example for turn 1 with innerWidth 320: inner (0, 0) takes rotation pixel (0, 319), and
    // inner (319, 5) takes (5, 0).
    case 1: return {y, innerWidth - 1 - x};
    case 2: return {innerWidth - 1 - x, innerHeight - 1 - y};
    case 3: return {innerHeight - 1 - y, x};
    default: return {x, y};
  }
}

uint8_t* pixelAt(const Buffer& buffer, int x, int y) {
  // Pixels are 2 bytes each.
  return buffer.pixels + static_cast<ptrdiff_t>(y) * buffer.pitch + x * 2;
}

// Wraps a driver whose frame orientation differs from the requested one. The caller draws upright
// into m_rotated, and end turns that buffer into the inner frame.
class RotationDriver : public Driver {
 public:
  explicit RotationDriver(std::unique_ptr<Driver> inner) : m_inner(std::move(inner)) {}
  ~RotationDriver() override { DestroyBuffer(m_rotated); }

  bool Initialize(HWND, const DisplayParams& params, const Mode& inner) override {
    // The double modulo keeps the turn in 0 to 3; for example, inner 0 and requested 1 give 3.
    m_turn = ((inner.orientation - params.orientation) % 4 + 4) % 4;
    m_innerWidth = inner.width;
    m_innerHeight = inner.height;
    bool sideways = m_turn % 2 != 0;
    m_mode = inner;
    // A quarter turn swaps the sides; for example, an inner frame 320 × 240 gives a 240 × 320
    // buffer.
    m_mode.width = sideways ? inner.height : inner.width;
    m_mode.height = sideways ? inner.width : inner.height;
    m_mode.bufferKind = kBufferCopied;
    m_mode.orientation = params.orientation;
    m_rotated = CreateBuffer(m_mode.width, m_mode.height);
    if (!m_rotated) return false;
    m_mode.pitch = m_rotated->pitch;
    // Quarter turns walk the tiles by columns without a wait and by rows after one; a driver
    // drawing into the visible frame gains nothing from the difference. A half turn always
    // walks by rows.
    m_rowsAfterWait = inner.bufferKind != kBufferVisible;
    // Until setUpdateRect is called, the whole inner frame is copied.
    m_rect = {0, 0, m_innerWidth, m_innerHeight};
    return true;
  }

  Buffer* begin() override {
    m_frame = m_inner->begin();
    // A null inner frame makes begin return null and makes end do nothing.
    return m_frame ? m_rotated : nullptr;
  }

  void setUpdateRect(const UpdateRect& rect) override {
    int w = m_innerWidth, h = m_innerHeight;
    UpdateRect turned = rect;
    switch (m_turn) {
      // The inner driver gets the exact turned rectangle; m_rect is then widened to whole tiles
      // and clipped. For example, turn 1, w 320 and rect {10, 20, 30, 40} give {280, 10, 300, 30},
      // which becomes {272, 0, 304, 32}.
      case 1: turned = {w - rect.bottom, rect.left, w - rect.top, rect.right}; break;
      case 2: turned = {w - rect.right, h - rect.bottom, w - rect.left, h - rect.top}; break;
      case 3: turned = {rect.top, h - rect.right, rect.bottom, h - rect.left}; break;
      default: break;
    }
    m_inner->setUpdateRect(turned);
    auto down = [](int value) { return value & ~(kTileSide - 1); };
    auto up = [](int value) { return (value + kTileSide - 1) & ~(kTileSide - 1); };
    m_rect = {std::max(down(turned.left), 0), std::max(down(turned.top), 0),
              std::min(up(turned.right), w), std::min(up(turned.bottom), h)};
  }

  void end(int flags) override {
    if (!m_frame) return;
    bool waited = (flags & kWaitFlag) != 0;
    // Waiting before the copy lets the copy start while the controller is near the frame's end.
    if (waited) m_inner->wait();
    copyTiles(m_turn == 2 || (waited && m_rowsAfterWait));
    m_inner->end(flags);
    // A second end without a new begin does nothing.
    m_frame = nullptr;
  }

  void resume() override { m_inner->resume(); }
  void suspend() override { m_inner->suspend(); }
  void repaint() override { m_inner->repaint(); }

 private:
  void copyTiles(bool byRows) {
    // Counts round up, so a width of 100 gives 7 columns and the last one is 4 pixels wide.
    int columns = (m_rect.right - m_rect.left + kTileSide - 1) / kTileSide;
    int rows = (m_rect.bottom - m_rect.top + kTileSide - 1) / kTileSide;
    for (int outer = 0; outer < (byRows ? rows : columns); ++outer)
      for (int inner = 0; inner < (byRows ? columns : rows); ++inner)
        copyTile(m_rect.left + (byRows ? inner : outer) * kTileSide,
                 m_rect.top + (byRows ? outer : inner) * kTileSide);
  }

  void copyTile(int x, int y) {
    // Only full tiles with a routine use the fast path; tiles trimmed at m_rect's edges go pixel
    // by pixel.
    int width = std::min(kTileSide, m_rect.right - x), height = std::min(kTileSide, m_rect.bottom - y);
    if (width == kTileSide && height == kTileSide) {
      if (TileRoutine routine = routineFor(m_turn)) {
        Place from = sourceOf(m_turn, x, y, m_innerWidth, m_innerHeight);
        routine(pixelAt(*m_frame, x, y), pixelAt(*m_rotated, from.x, from.y), m_rotated->pitch,
                m_frame->pitch);
        return;
      }
    }
    for (int row = y; row < y + height; ++row) {
      for (int column = x; column < x + width; ++column) {
        Place from = sourceOf(m_turn, column, row, m_innerWidth, m_innerHeight);
        std::memcpy(pixelAt(*m_frame, column, row), pixelAt(*m_rotated, from.x, from.y), 2);
      }
    }
  }

  // Turn 0 has no routine, so an unturned frame is copied pixel by pixel.
  static TileRoutine routineFor(int turn) {
    const TileRoutines& routines = tileRoutines();
    return turn == 1 ? routines.quarter : turn == 2 ? routines.half : turn == 3 ? routines.threeQuarter : nullptr;
  }

  std::unique_ptr<Driver> m_inner;
  // m_rotated is owned and freed in the destructor. m_frame belongs to the inner driver and is
  // valid only from begin to end.
  Buffer* m_rotated = nullptr;
  Buffer* m_frame = nullptr;
  int m_turn = 0;
  int m_innerWidth = 0;
  int m_innerHeight = 0;
  bool m_rowsAfterWait = false;
  UpdateRect m_rect{};
};

}  // namespace

std::unique_ptr<Driver> makeRotationDriver(std::unique_ptr<Driver> inner) {
  return std::make_unique<RotationDriver>(std::move(inner));
}

}  // namespace display
