#pragma once
// The words of the warnings, in the current language: the keys "SAVE_..." of its table about the
// stores and "SITE_UNOPENED" about the web site, read with the other texts. The English words
// stand until a table is read, since a warning may come first, and for any key the table lacks,
// since the table may be what is damaged.
#include <string>
#include <string_view>

#include "common/lang/DPtr.h"
#include "gamelib/StringManager.h"

namespace zelvar {

// Takes the warnings' words from the table of the language chosen now.
void readStoreTexts(const tqm::lang::DPtr<tqm::gamelib::StringManager>& table);
// Back to the English words, as before any table was read.
void forgetStoreTexts();

// The words of `key`, with "%1" and "%2" standing for `first` and `second`; the key itself
// for one no warning has.
std::u16string storeText(std::u16string_view key, std::u16string_view first = {},
                         std::u16string_view second = {});

}  // namespace zelvar
