#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "backend/message_box_events.h"

namespace {

constexpr xcb_window_t kRoot = 1;
constexpr xcb_window_t kGame = 2;
constexpr xcb_window_t kOther = 3;
constexpr xcb_window_t kBox = 4;
constexpr xcb_window_t kFrame = 5;  // a window manager's, holding the box

// A desktop whose box is kBox, shown in kFrame; it writes down what the watcher does.
class RecordingDesktop : public platform::MessageBoxDesktop {
 public:
  xcb_window_t boxMappedAs(xcb_window_t mapped) const override {
    return mapped == kBox || mapped == kFrame ? kBox : 0;
  }
  void place(xcb_window_t box) const override { done.push_back("place " + std::to_string(box)); }
  void repaint() const override { done.push_back("repaint"); }

  mutable std::vector<std::string> done;
};

// An event of `Kind` about `window`, as the root's substructure reports it.
template <class Kind>
xcb_generic_event_t eventAbout(uint8_t type, xcb_window_t window) {
  Kind kind{};
  kind.response_type = type;
  kind.event = kRoot;
  kind.window = window;
  xcb_generic_event_t event{};
  static_assert(sizeof kind <= sizeof event);
  std::memcpy(&event, &kind, sizeof kind);
  return event;
}

xcb_generic_event_t mapped(xcb_window_t window) {
  return eventAbout<xcb_map_notify_event_t>(XCB_MAP_NOTIFY, window);
}

// The watcher acts on the box's own map, under a window manager the map of the frame it stands
// in; then the box is moved and the picture its first place covered is put back, in that order.
TEST(MessageBoxWatchTest, TheBoxsOwnMapPlacesItAndPutsThePictureBack) {
  struct Case {
    const char* name;
    std::vector<xcb_generic_event_t> events;
    int takenAt;  // the index of the event the watcher ends with; -1 for none
  };
  const std::vector<std::string> placed{"place " + std::to_string(kBox), "repaint"};
  const Case cases[] = {
      {"the box mapped", {mapped(kBox)}, 0},
      {"its frame mapped", {mapped(kFrame)}, 0},
      {"other windows mapped first",
       {mapped(kGame), mapped(kOther),
        mapped(kBox)},
       2},
      {"the box moved, not mapped",
       {eventAbout<xcb_configure_notify_event_t>(XCB_CONFIGURE_NOTIFY, kBox)},
       -1},
      {"another window mapped", {mapped(kOther)}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDesktop desktop;
    int takenAt = -1;
    for (size_t i = 0; i < c.events.size() && takenAt < 0; ++i)
      if (platform::takeMessageBoxEvent(desktop, c.events[i])) takenAt = static_cast<int>(i);
    EXPECT_EQ(takenAt, c.takenAt);
    EXPECT_EQ(desktop.done, c.takenAt < 0 ? std::vector<std::string>{} : placed);
  }
}

// The picture goes back whole, every row once and in order, in requests the server takes.
TEST(MessageBoxWatchTest, ThePictureGoesBackWholeInRequestsTheServerTakes) {
  struct Case {
    int height;
    size_t stride;
    size_t requestBytes;
  };
  const Case cases[] = {
      {320, 960, 262112},  // in one request
      {320, 960, 9600},    // ten rows a request, to the last
      {321, 960, 9600},    // a last strip of one row
      {5, 960, 100},       // a row larger than a request: one row a request
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " rows of " << c.stride << " bytes, requests of "
                                    << c.requestBytes);
    int next = 0;
    for (const platform::RowStrip& strip :
         platform::pictureStrips(c.height, c.stride, c.requestBytes)) {
      EXPECT_EQ(strip.first, next);
      EXPECT_GE(strip.count, 1);
      EXPECT_LE(strip.count * c.stride, std::max(c.requestBytes, c.stride));
      next = strip.first + strip.count;
    }
    EXPECT_EQ(next, c.height);
  }
}

}  // namespace
