#pragma once
// On the device every program shares one window list: a program started a second time finds
// its first window by class and title and brings it to the front. On a desktop each process
// has its own list, so windows shown there are also published to other processes of the same
// program folder, through a socket per window that the owner holds while the window lives.
#include <string_view>

#include "platform/window.h"

namespace platform::windows {

// Makes a window on a shared desktop findable from other processes of this program folder.
// While another live process holds the same class and title, the name stays with it.
void publishWindow(HWND handle, std::u16string_view className, std::u16string_view title);
// Ends what publishWindow began; nothing for a window that was not published.
void withdrawWindow(HWND handle);
// A handle standing for another process's window of this class and title, or null. Look-up and
// publication are one step: a look-up that finds nothing holds the name for this process until
// it publishes a window of it (or ends), and a look-up in another process meanwhile waits for
// that window. So of processes that look and then make their window, exactly one makes it.
HWND findOtherProcessWindow(std::u16string_view className, std::u16string_view title);
// Lets go of the names that look-ups hold and no window took.
void releaseHeldNames();
// Asks the process behind a handle from findOtherProcessWindow to bring its window to the
// front; false for any other handle or when that process is gone.
bool bringOtherProcessWindowToFront(HWND handle);
// Brings to the front the published windows that other processes asked for, reading each
// request when it has come, without waiting for one. A system call per window and one per
// connection whose request has not come: the message polls call it every few milliseconds.
void serveFrontRequests();

}  // namespace platform::windows
