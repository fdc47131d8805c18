#pragma once
// SDL's X11 message box names the program's window as the one it is transient for, which keeps
// it above the game, but SDL adds that window's position to the box's place twice: over a window
// away from the screen's corner the box stands off its centre and hangs past its edge. SDL shows
// the box from a process of its own and waits there, without repainting the game's window;
// meanwhile a watcher thread, with an X connection of its own, moves the box where it belongs as
// soon as it is mapped, and puts back under it what the game's window showed before, which the
// box's first picture would otherwise stay over.
#include <SDL.h>

#include <atomic>
#include <thread>

namespace platform {

// Over `window` for as long as it lives; nothing where the window is not shown through X11.
class MessageBoxPlacement {
 public:
  explicit MessageBoxPlacement(SDL_Window* window);
  ~MessageBoxPlacement();
  MessageBoxPlacement(const MessageBoxPlacement&) = delete;
  MessageBoxPlacement& operator=(const MessageBoxPlacement&) = delete;

 private:
  std::atomic<bool> m_done{false};
  std::thread m_watcher;
};

}  // namespace platform
