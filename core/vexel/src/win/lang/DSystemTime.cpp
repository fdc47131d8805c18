/*
 * Reads the runtime's clocks: the tick count for wallClock 0, otherwise the UTC system time turned
 * into Unix milliseconds.
 */
#include "platform/time.h"
#include "win/lang/DSystem.h"

namespace tqm::lang {

namespace {

constexpr int64_t kFileTimeUnitsPerMs = 10000;
constexpr int64_t kUnixEpochInFileTimeMs = 11644473600000LL;

}  // namespace

int64_t DSystem::currentTimeMillis(int32_t wallClock) {
  if (wallClock == 0) return static_cast<int64_t>(GetTickCount());
  SYSTEMTIME now;
  FILETIME fileTime;
  GetSystemTime(&now);
  SystemTimeToFileTime(&now, &fileTime);
  uint64_t units = (uint64_t{fileTime.dwHighDateTime} << 32) | fileTime.dwLowDateTime;
  // FILETIME counts 100-ns units from 1601, so dividing by 10000 gives milliseconds, and
  // subtracting the 1601-to-1970 span gives Unix time.
  return static_cast<int64_t>(units) / kFileTimeUnitsPerMs - kUnixEpochInFileTimeMs;
}

void DSystem::sleep(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace tqm::lang
