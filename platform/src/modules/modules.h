#pragma once
// The optional libraries the stand-in plays: each file gives its exports and can forget its
// state when the device is reset.
#include <string>
#include <vector>

#include "platform/module.h"

namespace platform::modules {

struct Library {
  std::u16string name;
  std::vector<ModuleExport> exports;
};

Library gxLibrary();
Library gxdmaLibrary();
Library coreLinkLibrary();
Library aygshellLibrary();
Library coredllLibrary();
Library phoneLibrary();
Library smsLibrary();
Library cemapiLibrary();

void resetGx();
void resetGxdma();
void resetCoreLink();
void resetShell();
void resetCoredll();
void resetPhone();

// Registers every library's exports; those the profile removes are registered as absent.
void registerLibraries();

template <class Procedure>
ModuleExport entry(const char16_t* name, Procedure procedure) {
  return {name, reinterpret_cast<FARPROC>(procedure)};
}

}  // namespace platform::modules
