#pragma once
// Zip archives: a single disk, stored (method 0) and deflated (method 8) entries. The central
// directory is read once at load; entries are looked up by their stored names, exactly. An entry
// whose declared sizes the archive's bytes cannot back, or that the archive limits refuse, is
// too large to open. An entry whose local header cannot be read, or names another entry, is
// listed with the directory's sizes and fails when opened: the damage is the entry's alone.
#include "common/io/DArchive.h"
#include "common/io/DZipRecords.h"
#include "common/util/DHashtable.h"

namespace tqm::io {

class DZipArchive : public DArchive {
 public:
  // A requested name has its "\" turned into "/" and one leading "/" dropped; stored names are
  // taken as they are. Entries come out as DByteArrayInputStreams.
  DPtr<DInputStream> openEntry(DPtr<DString> name) override;
  bool exists(DPtr<DString> name) override;
  int32_t getEntrySize(DPtr<DString> name) override;
  // DIOException when no end record lies in the last 65,556 bytes, for a multi-disk archive,
  // for a central directory record that is wrong or cut short, for a count of records that does
  // not fill the directory's size, and when the entries together pass the archive limit.
  void load(DPtr<DInputStream> source, DPtr<DString> password) override;
  DPtr<util::DVector> entryNames() override;

 private:
  DZipFileHeader* find(const DPtr<DString>& name) const;
  bool backed(const DZipFileHeader& header) const;
  int64_t findEndRecord();
  void readDirectory();
  DPtr<DZipFileHeader> readLocalHeader(const DZipCentralDirectoryHeader& central);
  DPtr<DbyteArray> readEntry(const DZipFileHeader& header);

  DPtr<util::DHashtable> m_entries;  // stored name -> DZipFileHeader
  DPtr<util::DHashtable> m_tooLarge;  // the same, for the entries refused when opened
  DPtr<util::DHashtable> m_damaged;   // the same, for the entries whose local header is damaged
  DPtr<DInputStream> m_source;
  int64_t m_sourceSize = 0;
};

}  // namespace tqm::io
