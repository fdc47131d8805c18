#pragma once
// 7z archives, decoded by libarchive. One walk over the headers at load indexes every file entry
// (directories are not entries) by a hash of its stored name in 256 buckets; opening an entry
// decodes exactly that entry, unless the archive limits refuse its size. Solid archives open too.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/io/DArchive.h"

namespace tqm::io {

class D7zipArchive : public DArchive {
 public:
  // A requested name is taken one byte per unit (the low 8 bits), "\" as "/", without leading
  // separators; it must then equal the stored name byte for byte. Names that come to more than
  // 255 bytes are absent. Entries come out as D7zipInputStreams.
  DPtr<DInputStream> openEntry(DPtr<DString> name) override;
  bool exists(DPtr<DString> name) override;
  int32_t getEntrySize(DPtr<DString> name) override;
  // DIOException when the source holds no 7z archive, its headers are damaged or its files
  // together pass the archive limit.
  void load(DPtr<DInputStream> source, DPtr<DString> password) override;
  DPtr<util::DVector> entryNames() override;

 private:
  struct Entry {
    int32_t ordinal;  // position among all the archive's headers, directories included
    int64_t size;
    std::string name;
    bool tooLarge;
  };

  const Entry* find(const DPtr<DString>& name) const;

  std::vector<Entry> m_entries;
  std::array<std::vector<int32_t>, 256> m_buckets;  // indices into m_entries, in file order
  DPtr<DInputStream> m_source;
  std::array<int8_t, 65536> m_readBuffer;
};

}  // namespace tqm::io
