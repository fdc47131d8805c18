/*
 * Keeps one process-wide copy of the archive caps, read by value and replaced whole, and checks
 * each declared entry size while summing one load's sizes.
 */
#include "common/io/ArchiveLimits.h"

#include <algorithm>
#include <cstdint>

#include "common/lang/DExceptionBase.h"

namespace tqm::io {

namespace {

ArchiveLimits s_limits;

}  // namespace

ArchiveLimits ArchiveLimits::current() { return s_limits; }

void ArchiveLimits::set(const ArchiveLimits& limits) { s_limits = limits; }

bool detail::DeclaredSizes::admit(int64_t size) {
  // Entries are byte arrays, whatever the cap says.
  if (size < 0 || size > std::min<int64_t>(m_limits.entryBytes, INT32_MAX)) return false;
  // Refused sizes return before this, so only admitted entries count toward the archive cap.
  m_total += size;
  if (m_total > m_limits.archiveBytes)
    lang::throwException(lang::DExceptionCode::IO, u"..\\..\\src\\common\\io\\ArchiveLimits",
                         __LINE__);
  return true;
}

}  // namespace tqm::io
