/*
 * Each of the two input calls loads the GX library by name, calls one export that takes no
 * arguments, and frees the library again.
 */
#include "win/GxInput.h"

#include "platform/gx.h"
#include "platform/module.h"

namespace tqm::host {

namespace {

void callGx(const char16_t* exportName) {
  HMODULE library = LoadLibraryW(u"gx.dll");
  if (!library) return;
  // A missing export is skipped, and the library is still freed.
  if (auto call = reinterpret_cast<GXVoidProc>(GetProcAddressW(library, exportName))) call();
  FreeLibrary(library);
}

}  // namespace

void openGxInput() { callGx(gx::kOpenInput); }
void closeGxInput() { callGx(gx::kCloseInput); }

}  // namespace tqm::host
