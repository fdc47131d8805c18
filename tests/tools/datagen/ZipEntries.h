#pragma once
// A zip archive's entries read back with libarchive, a reader independent of the writer's use
// of it and of the runtime's own.
#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DataSet.h"

// Name and bytes of every entry, in archive order; throws std::runtime_error when unreadable.
inline std::vector<std::pair<std::string, datagen::Bytes>> readZipEntries(const std::filesystem::path& file) {
  archive* a = archive_read_new();
  archive_read_support_format_zip(a);
  std::vector<std::pair<std::string, datagen::Bytes>> entries;
  std::string failure;
  if (archive_read_open_filename(a, file.c_str(), 1 << 16) != ARCHIVE_OK) failure = "cannot open";
  archive_entry* entry;
  while (failure.empty() && archive_read_next_header(a, &entry) == ARCHIVE_OK) {
    datagen::Bytes bytes(static_cast<std::size_t>(archive_entry_size(entry)));
    if (!bytes.empty() && archive_read_data(a, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))
      failure = std::string("cannot read ") + archive_entry_pathname(entry);
    entries.emplace_back(archive_entry_pathname(entry), std::move(bytes));
  }
  archive_read_free(a);
  if (!failure.empty()) throw std::runtime_error(file.string() + ": " + failure);
  return entries;
}
