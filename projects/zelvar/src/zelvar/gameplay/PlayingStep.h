#pragma once
// The step of GS_PLAYING, and the two ways out of play that the waiting step shares with it.

namespace zelvar {

// Balls, particles, background objects, paddle, gun, control, sensors, effects and capsules,
// then the grid exit, a lost ball and the automatic speed-up.
void tickPlaying();
// To the main menu; play resumes in the same state.
void pauseToMenu();
// A pending hidden-sequence request: a capsule kind, or a level and grid.
void runDebugEntry();

}  // namespace zelvar
