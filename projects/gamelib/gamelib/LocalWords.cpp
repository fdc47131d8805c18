/*
 * Keeps an optional translation beside each listed entry's English words. read fills the
 * translations from a string table, forget empties them, and text picks the translation, or else
 * the English words, before putting the two arguments in place of "%1" and "%2". The span and the
 * string_views it holds point at the caller's entries without copying them, so those entries must
 * outlive the object.
 */
#include "gamelib/LocalWords.h"

namespace tqm::gamelib {

namespace {

void replaceAll(std::u16string& text, std::u16string_view mark, std::u16string_view by) {
  // The search resumes after the inserted text, so a replacement that itself contains the mark is
  // not replaced again: "%1" replaced by "x%1" in "%1" gives "x%1".
  for (size_t at = text.find(mark); at != std::u16string::npos;
       at = text.find(mark, at + by.size()))
    text.replace(at, mark.size(), by);
}

}  // namespace

LocalWords::LocalWords(std::span<const Entry> entries)
    : m_entries(entries), m_translated(entries.size()) {}

void LocalWords::read(const lang::DPtr<StringManager>& table) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const std::u16string key(m_entries[i].key);
    const lang::DPtr<lang::DString> value = table->getString(key.c_str());
    // An absent key answers with itself.
    if (value->view() == m_entries[i].key)
      m_translated[i].reset();
    else
      m_translated[i] = std::u16string(value->view());
  }
}

void LocalWords::forget() {
  for (std::optional<std::u16string>& words : m_translated) words.reset();
}

std::u16string LocalWords::text(std::u16string_view key, std::u16string_view first,
                                std::u16string_view second) const {
  std::u16string text(key);
  // A key listed twice takes the words of its last entry.
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].key == key)
      text = m_translated[i].value_or(std::u16string(m_entries[i].english));
  replaceAll(text, u"%1", first);
  replaceAll(text, u"%2", second);
  return text;
}

}  // namespace tqm::gamelib
