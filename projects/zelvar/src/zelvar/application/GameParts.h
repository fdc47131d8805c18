#pragma once
// Joins play, the menu screens and the application: fills every seam through which one part
// calls another.

namespace zelvar {

void connectGameParts();

}  // namespace zelvar
