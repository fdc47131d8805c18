#include "sdl_message_place.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "message_box_events.h"
#include "platform/notices.h"

namespace platform {

namespace {

// How long the watcher waits for the X server before it looks whether the box was closed.
constexpr int kWaitMilliseconds = 50;

struct Disconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// What a window showed; nothing where it was not wholly on the screen.
struct Picture {
  Reply<xcb_get_image_reply_t> image;
  uint16_t width = 0;
  uint16_t height = 0;
};

Picture pictureOf(xcb_connection_t* c, xcb_window_t window) {
  Reply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!size) return {};
  return {Reply<xcb_get_image_reply_t>(xcb_get_image_reply(
              c,
              xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, size->width, size->height,
                            ~0u),
              nullptr)),
          size->width, size->height};
}

// Xcb answers a request that fails with no reply and keeps the error to itself: a window that
// goes away while it is looked at is passed over, without the process-wide error handlers of
// Xlib that SDL and the window-loss watch install.
struct Watch : MessageBoxDesktop {
  Watch(Connection connection, xcb_window_t root, xcb_window_t parent, DesktopArea screen)
      : connection(std::move(connection)),
        root(root),
        parent(parent),
        screen(screen),
        before(pictureOf(this->connection.get(), parent)) {}

  Connection connection;
  xcb_window_t root;
  xcb_window_t parent;
  DesktopArea screen;
  // What the program's window showed before the box: the program, waiting for the box, does not
  // paint over the picture the box leaves where it first stood.
  Picture before;

  std::vector<xcb_window_t> childrenOf(xcb_window_t window) const {
    xcb_connection_t* c = connection.get();
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) return {};
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    return {first, first + xcb_query_tree_children_length(tree.get())};
  }

  bool isShownBox(xcb_window_t window) const {
    xcb_connection_t* c = connection.get();
    Reply<xcb_get_property_reply_t> hint(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!hint || xcb_get_property_value_length(hint.get()) != sizeof(xcb_window_t) ||
        *static_cast<const xcb_window_t*>(xcb_get_property_value(hint.get())) != parent)
      return false;
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  }

  // A window manager maps the frame it put the box in, the box already mapped inside.
  xcb_window_t boxMappedAs(xcb_window_t mapped) const override {
    if (mapped == parent) return 0;
    if (isShownBox(mapped)) return mapped;
    for (xcb_window_t inner : childrenOf(mapped))
      if (isShownBox(inner)) return inner;
    return 0;
  }

  std::optional<DesktopArea> areaOf(xcb_window_t window) const {
    xcb_connection_t* c = connection.get();
    Reply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    Reply<xcb_translate_coordinates_reply_t> corner(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!size || !corner) return std::nullopt;
    return DesktopArea{corner->dst_x, corner->dst_y, size->width, size->height};
  }

  void place(xcb_window_t box) const override {
    const std::optional<DesktopArea> window = areaOf(parent);
    const std::optional<DesktopArea> shown = areaOf(box);
    if (!window || !shown) return;
    const DesktopArea wanted = messageBoxArea(*window, shown->width, shown->height, screen);
    if (wanted == *shown) return;
    const uint32_t corner[] = {static_cast<uint32_t>(wanted.x), static_cast<uint32_t>(wanted.y)};
    // Waited for: the picture goes back under the box where it then stands. An error (the box
    // closed meanwhile) needs nothing but freeing.
    xcb_connection_t* c = connection.get();
    std::free(xcb_request_check(
        c, xcb_configure_window_checked(c, box, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner)));
  }

  // Waits until the server has done what was asked: a request still on its way when the
  // connection closes may be dropped.
  void awaitServer() const {
    xcb_connection_t* c = connection.get();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }

  // In strips no longer than a request may be.
  void repaint() const override {
    const xcb_get_image_reply_t* image = before.image.get();
    if (!image || before.height == 0) return;
    xcb_connection_t* c = connection.get();
    const uint8_t* data = xcb_get_image_data(image);
    const size_t stride = xcb_get_image_data_length(image) / before.height;
    const size_t room =
        size_t{xcb_get_maximum_request_length(c)} * 4 - sizeof(xcb_put_image_request_t);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, parent, 0, nullptr);
    for (const RowStrip& strip : pictureStrips(before.height, stride, room))
      xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, parent, gc, before.width, strip.count, 0,
                    strip.first, 0, image->depth, strip.count * stride,
                    data + strip.first * stride);
    xcb_free_gc(c, gc);
    awaitServer();
  }

  // Until the box is placed or `done` is set.
  void run(const std::atomic<bool>& done) const {
    xcb_connection_t* c = connection.get();
    pollfd socket{xcb_get_file_descriptor(c), POLLIN, 0};
    while (!done && !xcb_connection_has_error(c)) {
      while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(c)})
        if (takeMessageBoxEvent(*this, *event)) return;
      poll(&socket, 1, kWaitMilliseconds);
    }
  }
};

}  // namespace

MessageBoxPlacement::MessageBoxPlacement(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  int screenNumber = 0;
  Connection connection(xcb_connect(DisplayString(info.info.x11.display), &screenNumber));
  xcb_connection_t* c = connection.get();
  if (xcb_connection_has_error(c)) return;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) return;
  const xcb_screen_t& screen = *screens.data;
  // Asked for before SDL maps the box, so that its map is not missed.
  const uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
  if (Reply<xcb_generic_error_t> refused{xcb_request_check(
          c, xcb_change_window_attributes_checked(c, screen.root, XCB_CW_EVENT_MASK, events))})
    return;
  const xcb_window_t parent = info.info.x11.window;
  Watch watch(std::move(connection), screen.root, parent,
              {0, 0, screen.width_in_pixels, screen.height_in_pixels});
  m_watcher = std::thread([this, watch = std::move(watch)] { watch.run(m_done); });
}

MessageBoxPlacement::~MessageBoxPlacement() {
  m_done = true;
  if (m_watcher.joinable()) m_watcher.join();
}

}  // namespace platform
