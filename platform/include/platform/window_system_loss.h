#pragma once
// The connection to the window system may die under the program (the X server goes when the
// session ends). The program learns of it at its next look at its window and closes as it always
// does, saving what it can; but a call that waits for the window system's answer would wait for
// ever, and such a call is the only place where the loss is found in time.
namespace platform {

// From now on this process is the program the connection serves; a process it forks later (SDL
// shows its message box from one) is not.
void watchWindowSystem();

// The connection died, as this process just found. Where the process cannot go on it ends here:
// a child the program forked ends with 1, running none of the exit handlers, which are the
// program's; while a WindowSystemWait lives, the program ends with the run's exit code. Elsewhere
// the loss is only noted.
void noteWindowSystemLost();
bool windowSystemLost();

// For as long as this lives, the program waits for the window system's answer.
class WindowSystemWait {
 public:
  WindowSystemWait();
  ~WindowSystemWait();
  WindowSystemWait(const WindowSystemWait&) = delete;
  WindowSystemWait& operator=(const WindowSystemWait&) = delete;
};

}  // namespace platform
