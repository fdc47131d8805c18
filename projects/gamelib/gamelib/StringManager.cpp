/*
 * Opens text tables through GameLib's resource search and hands the bytes to the runtime's
 * TextTable, which calls back into loadInclude and openIncludedText for included files. Every
 * reading path records GameLib::s_damagedEntry before it starts. A runtime failure is noted
 * against the file being read unless a deeper read has already noted itself, and read fails the
 * table when an include noted damage that the parser passed over. String-record data is buffered
 * whole first so that its records can be checked to end exactly with the data.
 */
#include "gamelib/StringManager.h"

#include "common/io/DByteArrayInputStream.h"
#include "common/io/DByteArrayOutputStream.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"

namespace tqm::gamelib {

using io::DByteArrayInputStream;
using io::DByteArrayOutputStream;
using io::DDataInputStream;
using io::DInputStream;
using lang::DbyteArray;
using lang::DExceptionBase;

namespace {

constexpr const char16_t* kStringManagerSource = u"..\\..\\gamelib\\StringManager";

DPtr<DbyteArray> wholeStream(const DPtr<DInputStream>& stream) {
  DPtr<DByteArrayOutputStream> bytes = new DByteArrayOutputStream();
  DPtr<DbyteArray> chunk = new DbyteArray(4096);
  // The loop reads until the stream gives no more bytes; the stream is closed here, so callers
  // must not read from it again.
  for (int32_t got; (got = stream->read(chunk, 0, chunk->length)) > 0;) bytes->write(chunk, 0, got);
  stream->close();
  return bytes->toByteArray();
}

// The number of string records, each a 16-bit length and that many bytes; -1 when they do not
// end with the data.
int32_t recordCount(const DbyteArray& data) {
  int64_t at = 0;
  int32_t count = 0;
  for (; at + 2 <= data.length; ++count)
    at += 2 + ((data.data[at] & 0xFF) << 8 | (data.data[at + 1] & 0xFF));
  // A last length that reaches past the data, or one stray trailing byte, leaves at unequal to the
  // length and gives -1; empty data gives 0.
  return at == data.length ? count : -1;
}

}  // namespace

// m_text is given this object as its TextIncludes, so the files a table includes come back through
// loadInclude and openIncludedText.
StringManager::StringManager(bool appendTxt) : m_appendTxt(appendTxt), m_text(*this) {}

DPtr<StringManager> StringManager::createAndLoad(DPtr<DString> name, int32_t mode,
                                                 bool appendTxt) {
  DPtr<StringManager> table = new StringManager(appendTxt);
  // A resetting load with keys kept as written; a missing resource leaves the table empty rather
  // than failing.
  table->load(std::move(name), mode, true, false);
  return table;
}

bool StringManager::load(DPtr<DString> name, int32_t mode, bool reset, bool upperKeys) {
  // The extension is added before the search, so the name looked up and the name noted as damaged
  // are the same.
  name = withExtension(std::move(name));
  DPtr<DInputStream> stream = GameLib::loadResource(name);
  // Whether the resource was found is taken before read receives the stream.
  const bool found = static_cast<bool>(stream);
  read(name, std::move(stream), mode, reset, upperKeys);
  return found;
}

void StringManager::loadRequired(DPtr<DString> name, int32_t mode,
                                 std::span<const RequiredKey> keys) {
  name = withExtension(std::move(name));
  // The resource comes from requireResource, not loadResource, and the load always resets with
  // keys kept as written.
  read(name, GameLib::requireResource(name), mode, true, false);
  for (const RequiredKey& required : keys) {
    DPtr<DString> value = m_text.get(required.key);
    // A missing key, or a value that splits into too few pieces, is reported through
    // failOnDamagedEntry: items 3 against "a;b" finds only 2 pieces.
    if (!value || split(value, u';')->length < required.items)
      GameLib::failOnDamagedEntry(GameLib::resourceEntry(name));
  }
}

DPtr<DString> StringManager::withExtension(DPtr<DString> name) const {
  // "menu" becomes "menu.txt", while a name holding any '.' anywhere is kept as it is.
  return m_appendTxt && name->indexOf(u'.') < 0 ? name + u".txt" : name;
}

void StringManager::read(DPtr<DString> name, DPtr<DInputStream> stream, int32_t mode, bool reset,
                         bool upperKeys) {
  // The damaged entry as it was before reading; if it has changed afterwards, something read
  // during this call noted itself.
  const DPtr<DString> noted = GameLib::s_damagedEntry;
  try {
    // A null stream goes to parse, so a reset still empties the table.
    if (mode == kModeUtfRecords && stream)
      parseRecords(name, wholeStream(stream), reset, upperKeys);
    else
      parse(name, std::move(stream), mode, reset, upperKeys);
  } catch (const DExceptionBase& e) {
    noteFailure(e, noted, name);
    // After the failure is noted, it goes on to the caller.
    throw;
  }
  // The parser passes over an included file that fails; a damaged one still fails the table.
  if (GameLib::s_damagedEntry != noted)
    lang::throwException(lang::DExceptionCode::IO, kStringManagerSource, __LINE__);
}

void StringManager::parseRecords(const DPtr<DString>& name, const DPtr<DbyteArray>& data,
                                 bool reset, bool upperKeys) {
  parse(name, new DByteArrayInputStream(data), kModeUtfRecords, reset, upperKeys);
  // The parse takes the end of the data inside a record for the end of the table; a table the
  // data build wrote ends with its last record.
  if (recordCount(*data) < 0)
    lang::throwException(lang::DExceptionCode::EOF_, kStringManagerSource, __LINE__);
}

DPtr<DObjectArrayOf<DString>> StringManager::readRequiredRecords(DPtr<DString> name) {
  const DPtr<DString> noted = GameLib::s_damagedEntry;
  try {
    const DPtr<DbyteArray> data = wholeStream(GameLib::requireResource(name));
    const int32_t count = recordCount(*data);
    // Read one by one, records that run past the end would read as the end of the data.
    if (count < 0) lang::throwException(lang::DExceptionCode::EOF_, kStringManagerSource, __LINE__);
    DPtr<DDataInputStream> in = new DDataInputStream(new DByteArrayInputStream(data));
    // One slot per record as counted from the lengths, so each readLine has a whole record to
    // read.
    DPtr<DObjectArrayOf<DString>> lines = new DObjectArrayOf<DString>(count);
    for (int32_t i = 0; i < count; ++i) lines[i] = readLine(in, kModeUtfRecords);
    return lines;
  } catch (const DExceptionBase& e) {
    noteFailure(e, noted, name);
    throw;
  }
}

void StringManager::noteFailure(const DExceptionBase& e, const DPtr<DString>& noted,
                                const DPtr<DString>& name) {
  // An entry that fails to open notes itself; else the failure is in this file's data.
  if (e.matches(lang::DExceptionCode::Any) && GameLib::s_damagedEntry == noted)
    GameLib::noteDamagedEntry(GameLib::resourceEntry(name));
}

void StringManager::parse(DPtr<DString> name, DPtr<DInputStream> stream, int32_t mode,
                          bool reset, bool upperKeys) {
  m_text.parse(std::move(name), std::move(stream), mode, reset, upperKeys, s_separator);
}

DPtr<DString> StringManager::getString(DPtr<DString> key) {
  DPtr<DString> value = m_text.get(key);
  // An absent key returns the same key, so a caller can detect absence by comparing the answer
  // with its key, as LocalWords::read does.
  return value ? value : key;
}

int32_t StringManager::getInt(DPtr<DString> key, int32_t defaultValue) {
  return m_text.getInt(key, defaultValue);
}

DPtr<DString> StringManager::readIncludedText(DPtr<DString> name, int32_t mode) {
  const DPtr<DString> noted = GameLib::s_damagedEntry;
  try {
    // A failure that no deeper read has noted is noted against `name`.
    return m_text.readIncludedText(name, mode);
  } catch (const DExceptionBase& e) {
    noteFailure(e, noted, name);
    throw;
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
  // Includes never reset, so their keys add to the including table and do not change the folder
  // that includes are taken from.
  load(std::move(path), mode, false, upperKeys);
}

DPtr<DInputStream> StringManager::openIncludedText(DPtr<DString> path) {
  // An included file is looked up exactly as named, without the ".txt" that load adds.
  return GameLib::loadResource(std::move(path));
}

}  // namespace tqm::gamelib
