/*
 * Picks the archive format by trying a 7z load first and falling back to zip, and holds the size
 * helpers shared by both formats.
 */
#include "common/io/DArchive.h"

#include <algorithm>
#include <cstdint>

#include "common/io/D7zipArchive.h"
#include "common/io/DZipArchive.h"

namespace tqm::io {

namespace Code = lang::DExceptionCode;

DPtr<DArchive> DArchive::open(DPtr<DInputStream> source, DPtr<DString> password) {
  if (!source)
    lang::throwException(Code::NullPointer, u"..\\..\\src\\common\\io\\DArchive", __LINE__);
  try {
    DPtr<DArchive> sevenZip = new D7zipArchive();
    sevenZip->load(source, password);
    return sevenZip;
  } catch (const lang::DExceptionBase& e) {
    // Only exceptions that match Any are absorbed; anything else propagates unchanged.
    if (!e.matches(Code::Any)) throw;
  }
  // The 7z attempt may have moved the source, so zip reads from a rewound stream.
  source->reset();
  DPtr<DArchive> zip = new DZipArchive();
  zip->load(source, password);
  return zip;
}

void DArchive::refuseTooLarge(const DPtr<DString>& name) {
  throw lang::DExceptionBase(Code::IO, u"\"%s\" is too large", name->text());
}

int32_t DArchive::reportedSize(int64_t declared) {
  // Example: a declared 5000000000 reports 2147483647, and a negative size reports 0.
  return static_cast<int32_t>(std::clamp<int64_t>(declared, 0, INT32_MAX));
}

}  // namespace tqm::io
