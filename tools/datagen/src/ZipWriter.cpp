/*
 * Writes the data set's entries, in the map's sorted name order, into a deflated zip through
 * libarchive. Time, permissions and owner are fixed on each entry so equal data sets give equal
 * files. A libarchive failure throws std::runtime_error, and the unique_ptr frees the archive on
 * the way out.
 */
#include "ZipWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace datagen {

namespace {

// 2001-01-01 00:00:00 UTC: every entry carries this time, so equal entries give equal bytes.
constexpr std::time_t kEntryTime = 978307200;

using ArchivePtr = std::unique_ptr<archive, decltype(&archive_write_free)>;
using EntryPtr = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

// Statuses below ARCHIVE_WARN throw with libarchive's message; warnings are let through.
void check(archive* a, int status, const std::string& doing) {
  if (status < ARCHIVE_WARN) throw std::runtime_error(doing + ": " + archive_error_string(a));
}

}  // namespace

void writeZip(const DataSet& data, const std::filesystem::path& file) {
  // The zip format stores local times: pin the zone so the DOS time fields never vary.
  setenv("TZ", "UTC", 1);
  // tzset makes the C library re-read TZ. The change stays in the process environment after
  // writeZip returns.
  tzset();

  ArchivePtr zip(archive_write_new(), archive_write_free);
  archive* a = zip.get();
  check(a, archive_write_set_format_zip(a), "zip format");
  check(a, archive_write_set_options(a, "zip:compression=deflate"), "zip options");
  check(a, archive_write_open_filename(a, file.c_str()), "open " + file.string());

  for (const auto& [name, bytes] : data.entries()) {
    EntryPtr entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_mtime(entry.get(), kEntryTime, 0);
    archive_entry_set_uid(entry.get(), 0);
    archive_entry_set_gid(entry.get(), 0);
    check(a, archive_write_header(a, entry.get()), "entry " + name);
    // Empty entries get only a header; a short write counts as a failure.
    if (!bytes.empty() &&
        archive_write_data(a, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))
      throw std::runtime_error("entry " + name + ": " + archive_error_string(a));
  }
  // Closing finishes the archive, so its status is checked like every other step.
  check(a, archive_write_close(a), "close " + file.string());
}

}  // namespace datagen
