// Arbitrary bytes as a text table of the game, read through StringManager from a mounted
// archive. The first byte picks the line mode (0, 1 or 2), upper-cased keys and the separator;
// the rest up to "\n@@\n" is "dat/t.txt", the part after it "dat/inc.txt", which any include
// may name (an include of "t" reads the table again).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "MountedEntries.h"
#include "gamelib/StringManager.h"

using tqm::gamelib::StringManager;
using tqm::lang::DPtr;
using tqm::lang::DString;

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
  // A broken line ends the load without an exception; what was read before it stays.
  strings->load(u"/dat/t", mode, true, (options & 4) != 0);
  for (const char16_t* key : {u"K", u"LANG", u"ID", u"TITLE", u"NAME"}) {
    DPtr<DString> value = strings->getString(key);
    StringManager::split(value, u';');
    strings->getInt(key, -1);
  }
  // Broken text reads as nothing.
  strings->readIncludedText(u"/dat/inc.txt", mode);
  return 0;
}
