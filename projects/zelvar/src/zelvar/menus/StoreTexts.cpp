/*
 * Keeps the warning words in one LocalWords instance that is built from the English table on first
 * use. Reading a language table, going back to English and looking up a text all go through that
 * same instance, so every warning sees whichever words were read last.
 */
#include "zelvar/menus/StoreTexts.h"

#include "gamelib/LocalWords.h"

namespace zelvar {

namespace {

// The English fallback words by key. %1 and %2 are placeholders that storeText fills with its
// first and second arguments.
constexpr tqm::gamelib::LocalWords::Entry kEnglish[] = {
    {u"SAVE_WARNING", u"Warning"},
    {u"SAVE_SETTINGS", u"settings and unlocked levels"},
    {u"SAVE_HIGH_SCORES", u"high scores"},
    {u"SAVE_KEYS", u"key assignments"},
    {u"SAVE_RMS_FILE",
     u"Settings and high scores cannot be saved: \"rms\" beside the game is a file, not a folder. "
     u"The game goes on without saving them."},
    {u"SAVE_RMS_LOCKED",
     u"Settings and high scores cannot be saved: the folder \"rms\" beside the game cannot be "
     u"written. The game goes on without saving them."},
    {u"SAVE_FOLDER_LOCKED",
     u"Settings and high scores cannot be saved: the game's folder cannot be written, so the "
     u"folder \"rms\" cannot be made in it. The game goes on without saving them."},
    {u"SAVE_FILE_LOCKED",
     u"The %1 cannot be saved: the file \"%2\" beside the game cannot be read. The game goes on "
     u"without saving them."},
    {u"SAVE_RESET", u"The saved %1 were damaged and have been reset."},
    {u"SAVE_RESET_KEPT",
     u"The saved %1 were damaged and have been reset; the damaged file is kept as \"%2\"."},
    {u"SAVE_READ_KEPT",
     u"The saved %1 were damaged but could still be read; the damaged file is kept as \"%2\"."},
    {u"SITE_UNOPENED", u"No web browser could open the web site %1. The game goes on."},
};

tqm::gamelib::LocalWords& words() {
  // A function-local static is built on the first call. A warning raised before any language table
  // is read therefore still finds the English words.
  static tqm::gamelib::LocalWords words(kEnglish);
  return words;
}

}  // namespace

void readStoreTexts(const tqm::lang::DPtr<tqm::gamelib::StringManager>& table) {
  words().read(table);
}

void forgetStoreTexts() { words().forget(); }

std::u16string storeText(std::u16string_view key, std::u16string_view first,
                         std::u16string_view second) {
  // first and second default to empty views, so a key without placeholders is looked up with only
  // its key.
  return words().text(key, first, second);
}

}  // namespace zelvar
