/*
 * Ignores SIGPIPE process-wide, so writes to closed pipes or sockets fail instead of ending the
 * program.
 */
#include "platform/broken_pipes.h"

#include <csignal>

namespace platform {

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace platform
