#pragma once
// Fits the playfield to the screen: the cell size comes from the solid block's frame, the ball
// radius from the ball's, the paddle widths from the paddle frames; the effect and cell
// animation tables from the frame counts of their sets.
namespace zelvar {

// Loads the play images first unless `imagesLoaded`, then sets the layout statics once.
void layoutPlayScreen(bool imagesLoaded);

}  // namespace zelvar
