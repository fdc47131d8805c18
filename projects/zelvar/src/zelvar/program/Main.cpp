// The game program: a window with sound on the desktop, the game's data "game.dat" beside it.
// The arguments are the host's command line ("key=value" pairs, as in "engine.ini").
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/notices.h"
#include "platform/program_end.h"
#include "win/WinMain.h"
#include "zelvar/program/ProgramResources.h"

namespace {

std::u16string commandLineOf(int argc, char** argv) {
  std::u16string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += u' ';
    for (const char* c = argv[i]; *c; ++c) line += static_cast<char16_t>(static_cast<unsigned char>(*c));
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  // The signals are set before main (EarlySignals.cpp).
  if (!platform::useSdlBackend()) {
    std::fprintf(stderr, "zelvar: no display could be opened: the game needs one for its window\n");
    return 1;
  }
  // Well past what letting go takes on a busy machine.
  platform::limitProgramEnd(std::chrono::seconds(5));
  zelvar::installProgramResources();
  std::u16string line = commandLineOf(argc, argv);
  WinMain(nullptr, nullptr, line.data(), 1);
  return platform::runExitCode();
}
