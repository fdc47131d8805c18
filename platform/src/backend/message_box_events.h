#pragma once
// What the message box's watcher makes of the X server's events, told apart from the connection
// it asks and acts through.
#include <xcb/xcb.h>

#include <vector>

namespace platform {

class MessageBoxDesktop {
 public:
  virtual ~MessageBoxDesktop() = default;
  // The shown message box when `mapped` is the box, or the frame a window manager put it in;
  // 0 for any other window.
  virtual xcb_window_t boxMappedAs(xcb_window_t mapped) const = 0;
  // Moves the box over the game's window; the box's first picture stays where it stood.
  virtual void place(xcb_window_t box) const = 0;
  // Puts back the whole picture the game's window showed before the box.
  virtual void repaint() const = 0;
};

// Takes one event; true once it was the box's own map, and the box is placed and the picture
// under where it first stood put back.
bool takeMessageBoxEvent(const MessageBoxDesktop& desktop, const xcb_generic_event_t& event);

struct RowStrip {
  int first;
  int count;
};

// The strips of rows in which a picture of `height` rows of `stride` bytes each is sent back,
// each in a request of at most `requestBytes` bytes of pixels.
std::vector<RowStrip> pictureStrips(int height, size_t stride, size_t requestBytes);

}  // namespace platform
