#pragma once
// What the host reads from the program's resources before it starts the game: the window
// title, the window class and the splash picture.

namespace zelvar {

void installProgramResources();

}  // namespace zelvar
