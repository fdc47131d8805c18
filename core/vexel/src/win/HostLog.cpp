/*
 * Logging is switched on when the marker file uselog.txt exists in the program's folder, and the
 * check runs again on each call. When it is on, both host streams are filter streams over fresh
 * log files, and the platform's debug text is converted to UTF-8 and appended to the output
 * stream. When it is off, the filter streams wrap null. releaseLogStreams unhooks the debug output
 * before it drops the streams, so the hook stops feeding s_output before it goes.
 */
#include "win/HostLog.h"

#include <algorithm>
#include <string>

#include "common/io/DFilterOutputStream.h"
#include "common/lang/DExceptionBase.h"
#include "common/lang/DGlobals.h"
#include "common/lang/DString.h"
#include "display/ProcessState.h"
#include "platform/files.h"
#include "platform/notices.h"
#include "platform/text.h"
#include "win/io/DFileOutputStream.h"
#include "win/lang/DSystem.h"

namespace tqm::host {

namespace {

using io::DFilterOutputStream;
using io::DOutputStream;
using lang::DPtr;
using lang::DString;

lang::DStaticPtr<DOutputStream> s_output;
lang::DStaticPtr<DOutputStream> s_error;

bool loggingSwitchedOn() {
  DPtr<DString> folder = lang::DSystem::getProperty(u"app.fullpath");
  DPtr<DString> marker = folder + u"\\uselog.txt";
  // Only whether the file exists matters. It is opened read-only and closed at once, and any
  // failure to open it, whatever the reason, counts as logging off.
  HANDLE file = CreateFileW(marker->text(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// A log file starts with the UTF-8 byte-order mark.
DPtr<DOutputStream> logFile(const char16_t* name) {
  DPtr<DOutputStream> file = io::DFileOutputStream::open(name);
  for (int32_t byte : {0xEF, 0xBB, 0xBF}) file->write(byte);
  return file;
}

// The device's debugger is not at hand: its output goes to the output log. A line the log
// cannot take is dropped.
void logDebugText(std::u16string_view text) {
  const std::string utf8 = platform::text::toUtf8(text);
  // An empty text gives a zero-length array, and the copy then writes nothing.
  DPtr<lang::DbyteArray> bytes = new lang::DbyteArray(static_cast<int32_t>(utf8.size()));
  std::copy(utf8.begin(), utf8.end(), bytes->data);
  try {
    // The stream is fetched at each call because the hook can run after releaseLogStreams has
    // emptied s_output; a null stream skips the write.
    if (DPtr<DOutputStream> out = s_output.ptr()) out->write(bytes);
  } catch (const lang::DExceptionBase&) {
  }
}

}  // namespace

int32_t& hostLogLevel() {
  static int32_t level = 0;
  return level;
}

void routeDisplayLog() {
  DPtr<DString> file = lang::DSystem::getProperty(u"app.fullpath") + u"\\display.log";
  // An empty path is passed when the marker is absent. Otherwise the Windows path is converted by
  // platform::linuxPath for the display library.
  display::setLogPath(loggingSwitchedOn() ? platform::linuxPath(file->text()) : "");
}

void openLogStreams() {
  const bool on = loggingSwitchedOn();
  // The filter stream is created even when logging is off, so hostOutputStream and hostErrorStream
  // are non-null after this call either way.
  s_output = new DFilterOutputStream(on ? logFile(u"/doutput.txt") : nullptr);
  s_error = new DFilterOutputStream(on ? logFile(u"/derror.txt") : nullptr);
  if (on) platform::setDebugLog(logDebugText);
}

void releaseLogStreams() {
  platform::setDebugLog(nullptr);
  s_output.release();
  s_error.release();
}

DPtr<DOutputStream> hostOutputStream() { return s_output.ptr(); }
DPtr<DOutputStream> hostErrorStream() { return s_error.ptr(); }

}  // namespace tqm::host
