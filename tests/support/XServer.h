#pragma once
// A virtual X server of a test's own, which the test acts on as another client of the desktop
// would: destroying the windows on it, or ending it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string>

class XServer {
 public:
  XServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(ready[0]);
      const std::string told = std::to_string(ready[1]);
      dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
      execlp("Xvfb", "Xvfb", "-displayfd", told.c_str(), "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(ready[1]);
    // The server writes its display's number once it takes connections; an end of file is a
    // server that could not start.
    std::string number;
    for (char c; read(ready[0], &c, 1) == 1 && c != '\n';) number += c;
    close(ready[0]);
    if (!number.empty()) m_name = ":" + number;
  }
  ~XServer() { end(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Empty where the server did not start.
  const std::string& name() const { return m_name; }

  // Destroys every window on the server, as another client may.
  void destroyWindows() const { destroyWindows(false); }

  // The same, each window moved a pixel first: its owner is told of the move only after the
  // window is gone, and asks the server about a window it no longer has.
  void moveAndDestroyWindows() const { destroyWindows(true); }

  void end() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
  }

 private:
  void destroyWindows(bool movedFirst) const {
    xcb_connection_t* c = xcb_connect(m_name.c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
      const xcb_window_t* windows = xcb_query_tree_children(tree);
      for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        if (movedFirst) move(c, windows[i]);
        xcb_destroy_window(c, windows[i]);
      }
      std::free(tree);
    }
    // The round trip returns once the server has carried out every request before it.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
  }

  // A pixel aside: a window configured to where it already is may not be told of it.
  static void move(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_geometry_reply_t* at = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!at) return;
    const uint32_t place[] = {static_cast<uint32_t>(at->x + 1), static_cast<uint32_t>(at->y)};
    std::free(at);
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  }

  pid_t m_pid = 0;
  std::string m_name;
};
