/*
 * Recognises the message box's own map among X events and has the desktop place and repaint it;
 * also splits a picture's rows into strips that each fit one request.
 */
#include "message_box_events.h"

#include <algorithm>

namespace platform {

bool takeMessageBoxEvent(const MessageBoxDesktop& desktop, const xcb_generic_event_t& event) {
  // The mask drops the bit X sets on events another client sent, so those count too.
  if ((event.response_type & 0x7F) != XCB_MAP_NOTIFY) return false;
  const xcb_window_t box =
      desktop.boxMappedAs(reinterpret_cast<const xcb_map_notify_event_t&>(event).window);
  if (!box) return false;
  desktop.place(box);
  desktop.repaint();
  return true;
}

std::vector<RowStrip> pictureStrips(int height, size_t stride, size_t requestBytes) {
  // Stride 100 and 250 bytes give 2 rows a strip; a wider stride still gets 1, and stride 0 sends
  // all rows at once.
  const int rowsEach = std::max<int>(1, stride ? requestBytes / stride : height);
  std::vector<RowStrip> strips;
  for (int row = 0; row < height; row += rowsEach)
    strips.push_back({row, std::min(rowsEach, height - row)});
  return strips;
}

}  // namespace platform
