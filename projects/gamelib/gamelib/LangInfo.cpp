/*
 * Keeps the language list in one lazily created shared instance. load reads the names and codes
 * from lang.dat, one flag image per code, and the chosen index from the file /langid.
 * setCurrentLanguage writes a new choice there as one int and then invokes each registered
 * listener. m_saved records whether the current choice has been written.
 */
#include "gamelib/LangInfo.h"

#include "common/io/DDataInputStream.h"
#include "common/io/DDataOutputStream.h"
#include "gamelib/GameLib.h"
#include "gamelib/StringManager.h"
#include "platform/program_end.h"
#include "win/io/DFileInputStream.h"
#include "win/io/DFileOutputStream.h"

namespace tqm::gamelib {

using lang::DExceptionBase;
namespace Code = lang::DExceptionCode;

namespace {

constexpr const char16_t* kLanguageIdFile = u"/langid";

}  // namespace

DPtr<LangInfo> LangInfo::getInstance() {
  if (!s_instance) {
    // load runs once per instance. release drops the instance, so the next getInstance reads
    // everything again.
    s_instance = new LangInfo();
    s_instance->load();
  }
  return s_instance;
}

void LangInfo::release() { s_instance = nullptr; }

int32_t LangInfo::getLanguageCount() { return getInstance()->getCount(); }

DPtr<DString> LangInfo::getCurrentLanguage() { return getInstance()->getLanguageCode(); }

void LangInfo::load() {
  // Each part is read only while it is missing, so load can run again without reading a part
  // twice.
  if (!m_names || !m_codes) {
    DPtr<StringManager> table = new StringManager(false);
    const bool found = table->load(u"lang.dat", StringManager::kModeUtfRecords, true, false);
    DPtr<DString> names = table->getString(u"LANG");
    DPtr<DString> codes = table->getString(u"ID");
    // An absent key answers with itself: without the file, one language named by the keys. A
    // list without its names or its codes (as when its records end early) is damaged.
    if (found && (names->equals(u"LANG") || codes->equals(u"ID")))
      GameLib::failOnDamagedEntry(u"lang.dat");
    // Names and codes are ';'-separated lists, matched by position.
    m_names = StringManager::split(names, u';');
    m_codes = StringManager::split(codes, u';');
  }
  if (!m_images && m_codes->length > 0) {
    // One flag per code, loaded from "lang_" plus the code.
    m_images = new DObjectArrayOf<DImage>(m_codes->length);
    for (int32_t i = 0; i < m_codes->length; ++i)
      m_images[i] = GameLib::loadImage(u"lang_" + DPtr<DString>(m_codes[i]));
  }
  // The stored choice is read only while no language is chosen, that is while the index is
  // negative. A read failure gives 0, the first language.
  if (m_currentIndex < 0) {
    const int32_t stored = readLanguageId();
    // A choice stored before languages were removed from the data would fail every start.
    m_currentIndex = stored >= 0 && stored < getCount() ? stored : 0;
  }
}

int32_t LangInfo::currentLanguageId() {
  if (m_currentIndex < 0) m_currentIndex = readLanguageId();
  return m_currentIndex;
}

// 0 until the names are loaded.
int32_t LangInfo::getCount() { return m_names ? m_names->length : 0; }

DPtr<DString> LangInfo::getLanguageCode() { return m_codes[m_currentIndex]; }

DPtr<DString> LangInfo::getLanguageName(int32_t index) { return m_names[index]; }

DPtr<DImage> LangInfo::getFlag(int32_t index) {
  if (!m_images) return nullptr;
  return m_images[index];
}

void LangInfo::addListener(DPtr<util::DCallBack> listener) {
  if (!m_listeners) m_listeners = new util::DHashtable(11, 75);
  // The listener is stored as its own key.
  m_listeners->put(listener, listener);
}

void LangInfo::setCurrentLanguage(int32_t index) {
  if (index < 0) return;
  // Choosing the current language again writes only if that choice was never saved, as when load
  // picked it from a missing or out-of-range file. Listeners are called only on a real change,
  // after the write.
  if (index == m_currentIndex) {
    if (!m_saved) writeLanguageId(index);
    return;
  }
  m_currentIndex = index;
  writeLanguageId(index);
  if (!m_listeners) return;
  for (util::DEnumerationPtr each = m_listeners->elements(); each->hasMoreElements();)
    static_cast<util::DCallBack*>(each->nextElement())->invoke();
}

bool LangInfo::languageIdExists() {
  try {
    DPtr<io::DFileInputStream> file = io::DFileInputStream::open(kLanguageIdFile, false);
    // An empty or unreadable file counts as no stored choice.
    const bool present = file->available() > 0;
    file->close();
    return present;
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
    return false;
  }
}

int32_t LangInfo::readLanguageId() {
  try {
    DPtr<io::DDataInputStream> in =
        new io::DDataInputStream(io::DFileInputStream::open(kLanguageIdFile, false));
    const int32_t index = in->readInt();
    in->close();
    return index;
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
    return 0;
  }
}

void LangInfo::writeLanguageId(int32_t index) {
  // Written in place: a stop meanwhile would leave the choice cut short.
  const platform::SaveInProgress saving;
  try {
    DPtr<io::DDataOutputStream> out =
        new io::DDataOutputStream(io::DFileOutputStream::open(kLanguageIdFile));
    out->writeInt(index);
    out->close();
    // Set only when the write completes. Failures are swallowed and leave the flag as it was.
    m_saved = true;
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
  }
}

}  // namespace tqm::gamelib
