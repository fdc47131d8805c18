/*
 * Wraps a TextTable parsed with '=' and acts as its include hooks, opening both included files and
 * value includes through the resource locator.
 */
#include "common/util/DStringManager.h"

#include "common/lang/DInteger.h"

namespace tqm::util {

using lang::DExceptionBase;
using lang::DInteger;
namespace Code = lang::DExceptionCode;

void DStringManager::parseText(DPtr<DString> name, DPtr<io::DInputStream> stream,
                               int32_t encoding, bool reset, bool upperKeys) {
  m_text.parse(std::move(name), std::move(stream), encoding, reset, upperKeys, u'=');
}

void DStringManager::load(DPtr<DString> name, int32_t encoding, bool upperKeys) {
  DPtr<io::DInputStream> stream = m_locator->openResource(name);
  parseText(std::move(name), std::move(stream), encoding, false, upperKeys);
}

void DStringManager::loadInclude(DPtr<DString> path, int32_t encoding, bool upperKeys) {
  // Included files go into the same table without a reset, so earlier keys stay unless the file
  // sets them again.
  load(std::move(path), encoding, upperKeys);
}

DPtr<io::DInputStream> DStringManager::openIncludedText(DPtr<DString> path) {
  return m_locator->openResource(std::move(path));
}

void DStringManager::setString(DPtr<DString> key, DPtr<DString> value) {
  m_text.put(std::move(key), std::move(value));
}

DPtr<DString> DStringManager::getString(DPtr<DString> key) { return m_text.get(key); }

DPtr<DString> DStringManager::getStringOrKey(DPtr<DString> key) {
  DPtr<DString> value = m_text.get(key);
  // Falls back to the key, so a missing entry still yields text.
  return value ? value : key;
}

int32_t DStringManager::getInt(DPtr<DString> key, int32_t defaultValue) {
  return m_text.getInt(key, defaultValue);
}

DStringManager::Dimension DStringManager::getDimension(DPtr<DString> key) {
  Dimension size;
  DPtr<DString> value = m_text.get(key);
  if (!value) return size;
  // Lower-casing lets 'X' act as the separator too, parentheses become blanks and 'x' becomes ';':
  // "(320 X 240)" turns into " 320 ; 240 ", then into " 320 " and " 240 ", which are trimmed and
  // parsed to 320 and 240.
  DPtr<DObjectArrayOf<DString>> parts =
      split(value->toLowerCase()->replace(u'(', u' ')->replace(u')', u' ')->replace(u'x', u';'));
  try {
    parts[0] = parts[0]->trim();
    parts[1] = parts[1]->trim();
    // The width is stored before the height is parsed, so "320 x abc" gives (320, -1).
    size.width = DInteger::parseInt(parts[0]);
    size.height = DInteger::parseInt(parts[1]);
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
  }
  return size;
}

DPtr<DObjectArrayOf<DString>> DStringManager::split(DPtr<DString> text) {
  return TextTable::split(std::move(text), u';');
}

}  // namespace tqm::util
