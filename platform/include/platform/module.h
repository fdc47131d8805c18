#pragma once
// The program's own file and the platform libraries it loads at run time. Which libraries exist
// is the device profile's choice (DeviceProfile::libraries); what they export is provided by the
// areas of the stand-in that play them.
#include <string>
#include <vector>

#include "platform/wintypes.h"

// The running program's full path with backslashes: the program folder (settable, below), "\"
// and the executable's name. Only the program itself (a null module) is answered. Copies at
// most size - 1 units and a terminator; returns the units copied, or size when cut short.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// Null when the device has no library of that name (compared without case, folders ignored).
HMODULE LoadLibraryW(LPCWSTR name);
FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName);
BOOL FreeLibrary(HMODULE module);

namespace platform {

// Makes the program live in `linuxFolder` (data files, "rms", "engine.ini" are found there);
// an empty folder restores the executable's real folder.
void setProgramFolder(const std::string& linuxFolder);

struct ModuleExport {
  std::u16string name;
  FARPROC proc;
};

// Adds exports of the library `module` (merged with any it already has).
void provideModuleExports(const std::u16string& module, const std::vector<ModuleExport>& exports);

}  // namespace platform
