/*
 * Serves loading libraries by name. A library loads only when the current device lists it, its
 * exports come from provideModuleExports, and its handle is the address of its record in a locked
 * map. Loads and frees adjust a count, but records are never removed, so the same name always
 * gives the same handle.
 */
#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/text.h"
#include "platform/device.h"
#include "platform/module.h"

namespace {

struct Library {
  std::map<std::u16string, FARPROC> exports;
  int loadCount = 0;
};

// Keyed by the lower-case file name; map nodes stay put, so a library's address is its handle.
struct Libraries {
  std::mutex lock;
  std::map<std::u16string, Library> byName;
};

Libraries& libraries() {
  static Libraries all;
  return all;
}

std::u16string libraryKey(std::u16string_view name) {
  // Drops any folder and lower-cases the rest: "\\Windows\\CoreDLL.dll" gives "coredll.dll".
  size_t folderEnd = name.find_last_of(u"\\/");
  return platform::text::toLowerAscii(
      folderEnd == std::u16string_view::npos ? name : name.substr(folderEnd + 1));
}

bool deviceHasLibrary(const std::u16string& key) {
  const auto& present = currentDevice().libraries;
  return std::any_of(present.begin(), present.end(), [&](const std::u16string& name) {
    return platform::text::equalsIgnoringCase(name, key);
  });
}

HMODULE handleOf(Library& library) { return reinterpret_cast<HMODULE>(&library); }

// The loaded library behind `module`, or null.
Library* loadedLibrary(HMODULE module) {
  // The caller must hold the lock. A record whose count has dropped to zero is no longer treated
  // as loaded.
  for (auto& [name, library] : libraries().byName)
    if (handleOf(library) == module && library.loadCount > 0) return &library;
  return nullptr;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR name) {
  if (!name) return nullptr;
  std::u16string key = libraryKey(name);
  if (key.empty() || !deviceHasLibrary(key)) return nullptr;
  std::lock_guard guard(libraries().lock);
  // The first load creates the record, which has no exports unless they were provided earlier.
  Library& library = libraries().byName[key];
  ++library.loadCount;
  return handleOf(library);
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName) {
  if (!procName) return nullptr;
  std::lock_guard guard(libraries().lock);
  Library* library = loadedLibrary(module);
  if (!library) return nullptr;
  // Export names must match exactly, case included.
  auto found = library->exports.find(procName);
  return found == library->exports.end() ? nullptr : found->second;
}

BOOL FreeLibrary(HMODULE module) {
  std::lock_guard guard(libraries().lock);
  Library* library = loadedLibrary(module);
  if (!library) return FALSE;
  // The record stays, so a later load returns the same handle.
  --library->loadCount;
  return TRUE;
}

namespace platform {

// Can run before or after loading; exports are added or replaced by name, and the load count is
// left untouched.
void provideModuleExports(const std::u16string& module, const std::vector<ModuleExport>& exports) {
  std::lock_guard guard(libraries().lock);
  Library& library = libraries().byName[libraryKey(module)];
  for (const ModuleExport& entry : exports) library.exports[entry.name] = entry.proc;
}

}  // namespace platform
