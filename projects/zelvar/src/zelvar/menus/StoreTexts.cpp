#include "zelvar/menus/StoreTexts.h"

#include <array>
#include <optional>

namespace zelvar {

namespace {

struct Words {
  std::u16string_view key;
  std::u16string_view english;
};

constexpr Words kEnglish[] = {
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

// The current language's words where its table has them.
std::array<std::optional<std::u16string>, std::size(kEnglish)>& translated() {
  static std::array<std::optional<std::u16string>, std::size(kEnglish)> words;
  return words;
}

void replaceAll(std::u16string& text, std::u16string_view mark, std::u16string_view by) {
  for (size_t at = text.find(mark); at != std::u16string::npos;
       at = text.find(mark, at + by.size()))
    text.replace(at, mark.size(), by);
}

}  // namespace

void readStoreTexts(const tqm::lang::DPtr<tqm::gamelib::StringManager>& table) {
  for (size_t i = 0; i < std::size(kEnglish); ++i) {
    const tqm::lang::DPtr<tqm::lang::DString> value = table->getString(kEnglish[i].key.data());
    // An absent key answers with itself.
    if (value->view() == kEnglish[i].key)
      translated()[i].reset();
    else
      translated()[i] = std::u16string(value->view());
  }
}

void forgetStoreTexts() { translated().fill(std::nullopt); }

std::u16string storeText(std::u16string_view key, std::u16string_view first,
                         std::u16string_view second) {
  std::u16string text(key);
  for (size_t i = 0; i < std::size(kEnglish); ++i)
    if (kEnglish[i].key == key)
      text = translated()[i].value_or(std::u16string(kEnglish[i].english));
  replaceAll(text, u"%1", first);
  replaceAll(text, u"%2", second);
  return text;
}

}  // namespace zelvar
