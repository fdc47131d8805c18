#pragma once
// The words of a few messages in the current language, with English words of the program's own:
// those stand until a language table is read, as a message may come first or be about the table
// itself, and for any key the table lacks.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/lang/DPtr.h"
#include "gamelib/StringManager.h"

namespace tqm::gamelib {

class LocalWords {
 public:
  struct Entry {
    std::u16string_view key;
    std::u16string_view english;
  };

  explicit LocalWords(std::span<const Entry> entries);

  // Takes the words from the table of the language chosen now.
  void read(const lang::DPtr<StringManager>& table);
  // Back to the English words, as before any table was read.
  void forget();
  // The words of `key`, with "%1" and "%2" standing for `first` and `second`; the key itself
  // for one not listed.
  std::u16string text(std::u16string_view key, std::u16string_view first = {},
                      std::u16string_view second = {}) const;

 private:
  std::span<const Entry> m_entries;
  std::vector<std::optional<std::u16string>> m_translated;
};

}  // namespace tqm::gamelib
