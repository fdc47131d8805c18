// Arbitrary bytes as a text table of the game, read through StringManager from a mounted
// archive. The first byte picks the line mode (0, 1 or 2), upper-cased keys and the separator;
// the rest up to "\n@@\n" is "dat/t.txt", the part after it "dat/inc.txt", which any include
// may name (an include of "t" reads the table again). A table with exact keys is read as one
// that must hold two lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "MountedEntries.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"
#include "gamelib/StringManager.h"

using tqm::gamelib::GameLib;
using tqm::gamelib::StringManager;
using tqm::lang::DExceptionBase;
using tqm::lang::DPtr;
using tqm::lang::DString;

namespace {

// Text that cannot be decoded fails as damaged data: a runtime failure, the entry named.
template <typename Read>
void readOrFailNamed(Read read) {
  GameLib::s_damagedEntry = nullptr;
  try {
    read();
  } catch (const DExceptionBase&) {
    if (!GameLib::s_damagedEntry) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzInput(data, 0);  // for the debug lines it silences
  if (size == 0) return 0;
  const uint8_t options = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = rest.find("\n@@\n");
  const std::string_view table = rest.substr(0, cut);
  const std::string_view include = cut == std::string_view::npos ? "" : rest.substr(cut + 4);

  MountedEntries archive({{"dat/t.txt", std::string(table)}, {"dat/inc.txt", std::string(include)}});
  StringManager::s_separator = options & 8 ? u':' : u'=';
  const int32_t mode = options % 3;
  DPtr<StringManager> strings = new StringManager(true);
  // What was read before a failure stays. The required load is the exact-key load with checks
  // after it, so each table is read once: the reads cost most of a run.
  if (options & 4) {
    readOrFailNamed([&] { strings->load(u"/dat/t", mode, true, true); });
  } else {
    // A table that must hold lists holds them once loaded; one without them fails named.
    const StringManager::RequiredKey lists[] = {{u"LANG", 2}, {u"ID", 3}};
    readOrFailNamed([&] {
      strings->loadRequired(u"/dat/t", mode, lists);
      for (const StringManager::RequiredKey& list : lists)
        if (StringManager::split(strings->getString(list.key), u';')->length < list.items)
          std::abort();
    });
  }
  for (const char16_t* key : {u"K", u"LANG", u"ID", u"TITLE", u"NAME"}) {
    DPtr<DString> value = strings->getString(key);
    StringManager::split(value, u';');
    strings->getInt(key, -1);
  }
  readOrFailNamed([&] { strings->readIncludedText(u"/dat/inc.txt", mode); });
  return 0;
}
