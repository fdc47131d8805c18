#pragma once
// Archives that another writer made: libarchive's, in memory. Its zip streams each entry with a
// signed data descriptor; its 7z puts every file in one solid LZMA block.
#include <archive.h>
#include <archive_entry.h>

#include <string>
#include <utility>
#include <vector>

using ArchiveFiles = std::vector<std::pair<std::string, std::string>>;

// `setFormat` chooses the format (archive_write_set_format_zip, archive_write_set_format_7zip);
// `options` are libarchive's ("compression-level=1"). Empty when libarchive refuses any of it.
inline std::string libarchiveWritten(int (*setFormat)(archive*), const ArchiveFiles& files,
                                     const char* options = nullptr) {
  size_t room = 64 * 1024;
  for (const auto& [name, data] : files) room += data.size() + data.size() / 8;
  std::vector<char> buffer(room);
  size_t used = 0;
  archive* writer = archive_write_new();
  bool written = setFormat(writer) == ARCHIVE_OK &&
                 (!options || archive_write_set_options(writer, options) == ARCHIVE_OK) &&
                 archive_write_open_memory(writer, buffer.data(), buffer.size(), &used) == ARCHIVE_OK;
  for (const auto& [name, data] : files) {
    if (!written) break;
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
    written = archive_write_header(writer, entry) == ARCHIVE_OK &&
              archive_write_data(writer, data.data(), data.size()) ==
                  static_cast<la_ssize_t>(data.size());
    archive_entry_free(entry);
  }
  written = archive_write_close(writer) == ARCHIVE_OK && written;
  archive_write_free(writer);
  return written ? std::string(buffer.data(), used) : std::string();
}
