#pragma once
// Each try of SDL's video start asks the Wayland client library for a connection, and that
// library writes why it found none to standard error (with XDG_RUNTIME_DIR unset, say): the
// same complaint once per try.

namespace platform {

// While this lives, each thing the Wayland client library has to say is written once.
class WaylandComplaintsOnce {
 public:
  WaylandComplaintsOnce();
  ~WaylandComplaintsOnce();
  WaylandComplaintsOnce(const WaylandComplaintsOnce&) = delete;
  WaylandComplaintsOnce& operator=(const WaylandComplaintsOnce&) = delete;

 private:
  void* m_library;
};

}  // namespace platform
