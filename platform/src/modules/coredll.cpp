/*
 * Provides coredll.dll with AllKeys, SetKMode and ChangeDisplaySettingsEx; AllKeys sets a
 * process-wide flag that allKeysOn reads.
 */
#include "modules.h"
#include "platform/coredll.h"
#include "platform/hardware.h"

namespace platform {

namespace {

bool& allKeys() {
  static bool on = false;
  return on;
}

}  // namespace

bool allKeysOn() { return allKeys(); }

namespace modules {

namespace {

BOOL setAllKeys(BOOL all) {
  // Returns the previous setting as TRUE or FALSE.
  BOOL previous = allKeys() ? TRUE : FALSE;
  allKeys() = all != FALSE;
  return previous;
}

}  // namespace

Library coredllLibrary() {
  return {u"coredll.dll",
          {entry(u"AllKeys", &setAllKeys), entry(u"SetKMode", &setKernelMode),
           entry(u"ChangeDisplaySettingsEx", &ChangeDisplaySettingsEx)}};
}

void resetCoredll() {
  allKeys() = false;
  setKernelMode(FALSE);
}

}  // namespace modules

}  // namespace platform
