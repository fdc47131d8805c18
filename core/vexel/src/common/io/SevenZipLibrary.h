#pragma once
// The 7z decoder's library, loaded on first use: most programs only ever read zip archives and
// need not map it, nor the dozen libraries it brings along, at start.
#include <archive.h>
#include <archive_entry.h>

namespace tqm::io::detail {

struct SevenZipLibrary {
  decltype(&::archive_read_new) archive_read_new;
  decltype(&::archive_read_free) archive_read_free;
  decltype(&::archive_read_support_format_7zip) archive_read_support_format_7zip;
  decltype(&::archive_read_open_memory) archive_read_open_memory;
  decltype(&::archive_read_set_read_callback) archive_read_set_read_callback;
  decltype(&::archive_read_set_seek_callback) archive_read_set_seek_callback;
  decltype(&::archive_read_set_callback_data) archive_read_set_callback_data;
  decltype(&::archive_read_open1) archive_read_open1;
  decltype(&::archive_read_next_header) archive_read_next_header;
  decltype(&::archive_read_data) archive_read_data;
  decltype(&::archive_set_error) archive_set_error;
  decltype(&::archive_entry_pathname_utf8) archive_entry_pathname_utf8;
  decltype(&::archive_entry_pathname) archive_entry_pathname;
  decltype(&::archive_entry_size) archive_entry_size;
  decltype(&::archive_entry_filetype) archive_entry_filetype;
};

// Null when the library cannot be loaded; loaded at most once.
const SevenZipLibrary* sevenZipLibrary();
// Whether the library has been loaded, for tests of what a program loads when.
bool sevenZipLibraryLoaded();

}  // namespace tqm::io::detail
