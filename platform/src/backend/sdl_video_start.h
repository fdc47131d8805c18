#pragma once
// SDL's video started at the cost the program needs of it.

namespace platform {

// Starts SDL's video subsystem, trying again for a second, and at least three times, while a
// display refuses; false when no display can be opened (a driver that shows nothing counts only
// when the user named it).
bool startSdlVideo();

}  // namespace platform
