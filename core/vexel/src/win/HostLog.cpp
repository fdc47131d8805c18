#include "win/HostLog.h"

#include "common/io/DFilterOutputStream.h"
#include "common/lang/DGlobals.h"
#include "common/lang/DString.h"
#include "platform/files.h"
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

}  // namespace

int32_t& hostLogLevel() {
  static int32_t level = 0;
  return level;
}

void openLogStreams() {
  const bool on = loggingSwitchedOn();
  s_output = new DFilterOutputStream(on ? logFile(u"/doutput.txt") : nullptr);
  s_error = new DFilterOutputStream(on ? logFile(u"/derror.txt") : nullptr);
}

void releaseLogStreams() {
  s_output.release();
  s_error.release();
}

DPtr<DOutputStream> hostOutputStream() { return s_output.ptr(); }
DPtr<DOutputStream> hostErrorStream() { return s_error.ptr(); }

}  // namespace tqm::host
