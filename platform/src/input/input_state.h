#pragma once

namespace platform {

// Forgets held keys, the stylus and the program window.
void resetInput();

}  // namespace platform
