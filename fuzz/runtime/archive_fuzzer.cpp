// Arbitrary bytes mounted as an archive, from memory, through the stream calls, and through the
// buffered source that archive files are read with, and every entry read: loading and reading
// either succeed or throw DIOException, an entry's size and existence agree, and an entry that
// opens holds exactly its size. The archive limits bound what any entry may cost.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "common/io/BufferedSource.h"
#include "common/io/DArchive.h"
#include "common/io/DByteArrayInputStream.h"

using namespace tqm::io;
using namespace tqm::lang;

namespace {

// A memory stream that hides its bytes, so that readers go through read, reset and skip.
class StreamOnly : public DByteArrayInputStream {
 public:
  using DByteArrayInputStream::DByteArrayInputStream;
  int8_t* getData() override { return nullptr; }
};

template <class Action>
bool failsOnlyWithIO(Action action) {
  try {
    action();
    return true;
  } catch (const DExceptionBase& e) {
    if (!e.matches(DExceptionCode::IO)) std::abort();
    return false;
  }
}

void readEveryEntry(DPtr<DInputStream> source) {
  DPtr<DArchive> archive;
  if (!failsOnlyWithIO([&] { archive = DArchive::open(source, u""); })) return;
  DPtr<tqm::util::DVector> names = archive->entryNames();
  for (int32_t i = 0; i < names->size(); ++i) {
    DPtr<DString> name = static_cast<DString*>(names->elementAt(i));
    const int32_t size = archive->getEntrySize(name);
    // Size and existence agree (stored names that lookups normalise away are absent to both).
    if ((size >= 0) != archive->exists(name)) std::abort();
    if (size < 0) continue;
    failsOnlyWithIO([&] {
      DPtr<DInputStream> entry = archive->openEntry(name);
      if (entry->available() != size) std::abort();
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DPtr<DbyteArray> bytes = fuzzInput(data, size);
  readEveryEntry(new DByteArrayInputStream(bytes));
  readEveryEntry(new StreamOnly(bytes));
  readEveryEntry(new BufferedSource(new StreamOnly(bytes)));
  return 0;
}
