#pragma once
// The two stand-ins for the device's screen and buttons. The headless one is in use until
// another is chosen.
#include <cstdint>
#include <functional>

namespace platform {

void useHeadlessBackend();
// A window of the screen's size times the largest integer scale that fits the desktop; false
// when SDL cannot start its video.
bool useSdlBackend();

// Headless: called whenever a wait for input begins and no timer is pending; it may inject
// input, and answers false when it has nothing more to give.
void setHeadlessIdleHandler(std::function<bool()> handler);
// Headless: stands for the wait of a sleep that an idle hint lets last until `deadline` (a tick
// count) unless input comes; it may move a fake clock and inject input. Without one, such
// sleeps last as asked.
void setHeadlessIdleWait(std::function<void(uint64_t deadline)> wait);
// Headless: called where a window system would be waited for (a frame presented, a message box
// shown); it may stand for one that no longer answers.
void setHeadlessWindowSystemCall(std::function<void()> call);
// SDL: stands for SDL's wait of at most `milliseconds` for an event, which input ends at once;
// it may move a fake clock. Without one, SDL waits.
void setSdlEventWait(std::function<void(int milliseconds)> wait);
// Frames that reached the panel through a call that shows one (GDI, GX, DMA, overlay).
uint64_t pushedFrames();

}  // namespace platform
