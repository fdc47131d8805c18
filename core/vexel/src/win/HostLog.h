#pragma once
// The host's logging: the log level from "engine.ini", and the output and error streams, which
// write to "/doutput.txt" and "/derror.txt" when the file "\uselog.txt" is in the program's
// folder and swallow everything otherwise. The debug output joins the output log then.
#include <cstdint>

#include "common/io/DOutputStream.h"

namespace tqm::host {

// 0 unless "engine.ini" sets "LOG" to 0 or more; start-up messages print only when non-zero.
int32_t& hostLogLevel();

// The display library's log, "display.log" beside the program, is written only while logging is
// switched on; it is routed before the display is set up, which comes before the streams.
void routeDisplayLog();
// Creates both streams; throws DIOException when a log file cannot be made.
void openLogStreams();
void releaseLogStreams();
// Null before openLogStreams.
lang::DPtr<io::DOutputStream> hostOutputStream();
lang::DPtr<io::DOutputStream> hostErrorStream();

}  // namespace tqm::host
