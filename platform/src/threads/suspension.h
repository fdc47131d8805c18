#pragma once
// The suspend gate of threads made by CreateThread; other threads pass it freely.
namespace platform {

// Blocks while the calling thread's suspend count is above 0.
void passSuspendGate();
// True when the calling thread has been suspended since it last passed the gate.
bool suspendRequested();

}  // namespace platform
