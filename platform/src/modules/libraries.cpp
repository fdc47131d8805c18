/*
 * Registers every optional library's exports with the module table. Any export that the device
 * profile lists as removed keeps its name but has its procedure set to null, so it is still
 * registered but counts as absent.
 */
#include "modules.h"
#include "platform/device.h"

namespace platform::modules {

void registerLibraries() {
  const auto& removed = currentDevice().display.removedExports;
  for (Library library : {gxLibrary(), gxdmaLibrary(), coreLinkLibrary(), aygshellLibrary(),
                          coredllLibrary(), phoneLibrary(), smsLibrary(), cemapiLibrary()}) {
    // The profile key is the library name, "!", then the export name.
    for (ModuleExport& entry : library.exports)
      if (removed.count(library.name + u"!" + entry.name)) entry.proc = nullptr;
    provideModuleExports(library.name, library.exports);
  }
}

}  // namespace platform::modules
