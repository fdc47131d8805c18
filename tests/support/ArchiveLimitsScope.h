#pragma once
// Archive limits of a test's own for the lifetime of the object; the previous ones come back
// afterwards.
#include "common/io/ArchiveLimits.h"

class ArchiveLimitsScope {
 public:
  explicit ArchiveLimitsScope(const tqm::io::ArchiveLimits& limits)
      : m_previous(tqm::io::ArchiveLimits::current()) {
    tqm::io::ArchiveLimits::set(limits);
  }
  ~ArchiveLimitsScope() { tqm::io::ArchiveLimits::set(m_previous); }
  ArchiveLimitsScope(const ArchiveLimitsScope&) = delete;
  ArchiveLimitsScope& operator=(const ArchiveLimitsScope&) = delete;

 private:
  tqm::io::ArchiveLimits m_previous;
};
