#pragma once
// Play kept as busy as the frame budget is set for: five balls in play, a full grid when the
// level starts, capsules falling, a hundred particles, background objects and bubbles on.

namespace bench_game {

// Called before every timed step of play; only tops up what has run out.
void keepPlayBusy();

}  // namespace bench_game
