#pragma once
// Caps on the sizes that archive entries declare. Entries are decoded whole into memory, so a
// declared size decides an allocation: these caps are checked when an archive is loaded, before
// anything of that size is allocated.
#include <cstdint>

namespace tqm::io {

struct ArchiveLimits {
  // An entry declaring more is listed, and refused when opened.
  int64_t entryBytes = int64_t{64} << 20;
  // A load whose admitted entries declare more together fails with DIOException.
  int64_t archiveBytes = int64_t{256} << 20;

  // Process-wide; loads take the limits in force when they start.
  static ArchiveLimits current();
  static void set(const ArchiveLimits& limits);
};

namespace detail {

// The declared sizes of one load's entries, added up as they are indexed.
class DeclaredSizes {
 public:
  // False for a size the entry cap refuses (or a negative one); DIOException once the admitted
  // entries together pass the archive cap.
  bool admit(int64_t size);

 private:
  ArchiveLimits m_limits = ArchiveLimits::current();
  int64_t m_total = 0;
};

}  // namespace detail

}  // namespace tqm::io
