#pragma once
// SDL's video started at the cost the program needs of it.

namespace platform {

// Starts SDL's video subsystem; false when no video driver can start.
bool startSdlVideo();

}  // namespace platform
