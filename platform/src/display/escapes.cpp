/*
 * Answers the display escapes that a device profile lists: a query of support, and two records
 * that give the program raw addresses of screen memory, copied into its output buffer. When a
 * pointer into the panel itself is handed out, the screen state records it.
 */
#include <cstring>

#include "../gdi/gdi_objects.h"
#include "platform/display.h"
#include "screen_state.h"

namespace {

using platform::display::ScreenState;

bool supported(const ScreenState& screen, DWORD escape) {
  return escape == QUERYESCSUPPORT || screen.hardware.escapes.count(escape) > 0;
}

// The logical screen as it lies in the panel memory now.
RawFrameBufferInfo rawFrameBuffer(const ScreenState& screen) {
  platform::display::PixelGrid grid = screen.logicalGrid();
  return {FORMAT_565,
          static_cast<WORD>(screen.hardware.bitsPerPixel),
          grid.origin,
          static_cast<int>(grid.columnStep),
          static_cast<int>(grid.rowStep),
          screen.logicalWidth(),
          screen.logicalHeight()};
}

// A panel mounted on its side reports the upright sides and the landscape flag.
GXDeviceInfo gxInfo(const ScreenState& screen) {
  // Odd panel turns (1 or 3) lie on their side, so the memory's width and height are reported
  // swapped.
  bool landscape = screen.panelTurn % 2 != 0;
  // With a DRAM buffer, GX draws into that buffer rather than into the panel.
  uint8_t* buffer = screen.hardware.dramBuffer ? screen.dram() : screen.pixels();
  return {100,
          buffer,
          static_cast<unsigned long>(screen.pitch),
          static_cast<unsigned long>(landscape ? screen.memoryHeight : screen.memoryWidth),
          static_cast<unsigned long>(landscape ? screen.memoryWidth : screen.memoryHeight),
          static_cast<unsigned long>(screen.hardware.bitsPerPixel),
          kfDirect565 | (landscape ? kfLandscape : 0)};
}

template <class Record>
int fill(const Record& record, int outputSize, LPVOID output) {
  // Returns -1 when there is no output buffer or it is smaller than the record; nothing is written
  // then.
  if (!output || outputSize < static_cast<int>(sizeof(Record))) return -1;
  std::memcpy(output, &record, sizeof record);
  return 1;
}

}  // namespace

int ExtEscape(HDC dc, int escape, int inputSize, LPCVOID input, int outputSize, LPVOID output) {
  if (!platform::gdi::find<platform::gdi::DeviceContext>(dc)) return 0;
  ScreenState& screen = platform::display::screen();
  if (escape == QUERYESCSUPPORT) {
    DWORD asked;
    if (!input || inputSize < static_cast<int>(sizeof asked)) return 0;
    std::memcpy(&asked, input, sizeof asked);
    return supported(screen, asked) ? 1 : 0;
  }
  // A supported escape other than the two records also ends at -1.
  if (!supported(screen, static_cast<DWORD>(escape))) return -1;
  int result = -1;
  if (escape == GETRAWFRAMEBUFFER) result = fill(rawFrameBuffer(screen), outputSize, output);
  if (escape == GETGXINFO) result = fill(gxInfo(screen), outputSize, output);
  // The raw frame buffer always points into the panel; GX info points there only when there is no
  // DRAM buffer.
  const bool panelGiven = escape == GETRAWFRAMEBUFFER || !screen.hardware.dramBuffer;
  if (result > 0 && panelGiven) screen.handedOut = true;
  return result;
}
