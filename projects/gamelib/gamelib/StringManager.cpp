#include "gamelib/StringManager.h"

#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"

namespace tqm::gamelib {

using io::DDataInputStream;
using io::DInputStream;
using lang::DExceptionBase;

StringManager::StringManager(bool appendTxt) : m_appendTxt(appendTxt), m_text(*this) {}

DPtr<StringManager> StringManager::createAndLoad(DPtr<DString> name, int32_t mode,
                                                 bool appendTxt) {
  DPtr<StringManager> table = new StringManager(appendTxt);
  table->load(std::move(name), mode, true, false);
  return table;
}

void StringManager::load(DPtr<DString> name, int32_t mode, bool reset, bool upperKeys) {
  if (m_appendTxt && name->indexOf(u'.') < 0) name = name + u".txt";
  DPtr<DInputStream> stream = GameLib::loadResource(name);
  // A damaged record (cut inside a character, a broken stream) ends the table there: what was
  // read stays and the texts after it answer with their keys, as missing ones do.
  try {
    parse(std::move(name), std::move(stream), mode, reset, upperKeys);
  } catch (const DExceptionBase& e) {
    if (!e.matches(lang::DExceptionCode::Any)) throw;
  }
}

void StringManager::parse(DPtr<DString> name, DPtr<DInputStream> stream, int32_t mode,
                          bool reset, bool upperKeys) {
  m_text.parse(std::move(name), std::move(stream), mode, reset, upperKeys, s_separator);
}

DPtr<DString> StringManager::getString(DPtr<DString> key) {
  DPtr<DString> value = m_text.get(key);
  return value ? value : key;
}

int32_t StringManager::getInt(DPtr<DString> key, int32_t defaultValue) {
  return m_text.getInt(key, defaultValue);
}

DPtr<DString> StringManager::readIncludedText(DPtr<DString> name, int32_t mode) {
  try {
    return m_text.readIncludedText(std::move(name), mode);
  } catch (const DExceptionBase& e) {
    if (!e.matches(lang::DExceptionCode::Any)) throw;
    return u"";
  }
}

DPtr<DString> StringManager::readLine(const DPtr<DDataInputStream>& in, int32_t mode) {
  return util::readTextLine(in, mode);
}

int32_t StringManager::readUtf8Char(const DPtr<DDataInputStream>& in) {
  return util::readUtf8Char(in);
}

DPtr<DObjectArrayOf<DString>> StringManager::split(DPtr<DString> text, char16_t separator) {
  return util::TextTable::split(std::move(text), separator);
}

void StringManager::loadInclude(DPtr<DString> path, int32_t mode, bool upperKeys) {
  load(std::move(path), mode, false, upperKeys);
}

DPtr<DInputStream> StringManager::openIncludedText(DPtr<DString> path) {
  return GameLib::loadResource(std::move(path));
}

}  // namespace tqm::gamelib
