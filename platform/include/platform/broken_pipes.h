#pragma once
// A write into a pipe or socket whose reading end is gone (standard error into a closed pipe, a
// connection the other side dropped) raises SIGPIPE, which by default ends the process without a
// word. Libraries the program uses write on their connections unguarded (the X client library on
// its connection to the display), so the program takes such writes as failures instead.

namespace platform {

// From now on a write into a broken pipe or socket fails with EPIPE, in every thread, instead of
// ending the process. The setting is inherited by programs the process runs: a child that runs
// another program sets SIGPIPE back to its default first.
void ignoreBrokenPipes();

}  // namespace platform
