#pragma once
// The last part of a program's end only lets go: it joins the sound threads, closes the sound
// device, destroys the window and closes the display. Each of those waits for another party (a
// thread, the sound system, the X server), which on a starved machine, or when it no longer
// answers, can keep the process alive without limit although nothing of the run is left to keep.
#include <chrono>

namespace platform {

// Asked by the program's main: from the moment its end begins, the process lives at most
// `limit` longer; then it ends, whatever it still waits for, with the exit code the run had when
// its end began. Without it, the end takes as long as it takes.
void limitProgramEnd(std::chrono::milliseconds limit);

// What the program keeps is saved: only letting go remains.
void programEndBegins();
// In this process: a child it forks runs on as a program of its own.
bool programEndBegun();

// For as long as this lives, the program writes a file it keeps. An end that does not wait for
// the program (a limit above, a stop it does not serve in time) waits for the write to finish;
// once such an end is under way, a write that would begin waits for it instead, so that every
// kept file is whole.
class SaveInProgress {
 public:
  SaveInProgress();
  ~SaveInProgress();
  SaveInProgress(const SaveInProgress&) = delete;
  SaveInProgress& operator=(const SaveInProgress&) = delete;
};

// Ends the process with `exitCode` once no save is in progress, from any thread; nothing
// buffered is flushed, since a stream the end would wait on could hold the flush as well.
[[noreturn]] void endProcessKeepingSaves(int exitCode);

}  // namespace platform
