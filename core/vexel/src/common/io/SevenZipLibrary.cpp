/*
 * Loads libarchive at run time with dlopen and fills a SevenZipLibrary table with its entry points
 * through dlsym. The first call to sevenZipLibrary computes either the table or null, when the
 * library or any one symbol is missing, and later calls return that same result. g_loaded turns
 * true only after every symbol is bound.
 */
#include "common/io/SevenZipLibrary.h"

#include <dlfcn.h>

#include <atomic>

namespace tqm::io::detail {

namespace {

// The soname of the library the header describes.
constexpr const char* kLibraryName = "libarchive.so.13";

// It is atomic so that sevenZipLibraryLoaded may read it on one thread while another thread runs
// the load.
std::atomic<bool> g_loaded{false};

template <class Function>
bool bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const SevenZipLibrary* load() {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  static SevenZipLibrary calls;
  // && stops at the first missing symbol and leaves the later fields unset. Null is then returned,
  // so a partly bound table is never handed out.
  const bool bound =
      bind(library, "archive_read_new", calls.archive_read_new) &&
      bind(library, "archive_read_free", calls.archive_read_free) &&
      bind(library, "archive_read_support_format_7zip", calls.archive_read_support_format_7zip) &&
      bind(library, "archive_read_open_memory", calls.archive_read_open_memory) &&
      bind(library, "archive_read_set_read_callback", calls.archive_read_set_read_callback) &&
      bind(library, "archive_read_set_seek_callback", calls.archive_read_set_seek_callback) &&
      bind(library, "archive_read_set_callback_data", calls.archive_read_set_callback_data) &&
      bind(library, "archive_read_open1", calls.archive_read_open1) &&
      bind(library, "archive_read_next_header", calls.archive_read_next_header) &&
      bind(library, "archive_read_data", calls.archive_read_data) &&
      bind(library, "archive_set_error", calls.archive_set_error) &&
      bind(library, "archive_entry_pathname_utf8", calls.archive_entry_pathname_utf8) &&
      bind(library, "archive_entry_pathname", calls.archive_entry_pathname) &&
      bind(library, "archive_entry_size", calls.archive_entry_size) &&
      bind(library, "archive_entry_filetype", calls.archive_entry_filetype);
  if (!bound) return nullptr;
  g_loaded = true;
  return &calls;
}

}  // namespace

const SevenZipLibrary* sevenZipLibrary() {
  // A function-local static is initialised once, even under concurrent calls. A failed load is
  // therefore kept as null and never retried.
  static const SevenZipLibrary* calls = load();
  return calls;
}

bool sevenZipLibraryLoaded() { return g_loaded; }

}  // namespace tqm::io::detail
