/*
 * Fills a hashtable of strings from key=value text. parse reads lines through readTextLine and
 * hands each one to takeLine. takeLine skips comments, sends directive lines to the owner's
 * loadInclude, and stores other lines split at the first separator; a value that itself starts
 * with a directive is replaced by the included file's text. Line includes sit on m_includeChain
 * while they run, so a file already being parsed, or one past kMaxIncludeDepth, is skipped.
 * Include paths are resolved against the folder of m_baseName, which only a resetting parse sets.
 */
#include "common/util/TextTable.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/io/DDataInputStream.h"
#include "common/lang/DInteger.h"
#include "common/lang/DStringBuffer.h"
#include "common/util/TextLines.h"

namespace tqm::util {

using io::DDataInputStream;
using io::DInputStream;
using lang::DExceptionBase;
using lang::DStringBuffer;
namespace Code = lang::DExceptionCode;

// A directive keyword and the encoding of what it includes (-1: the including text's own).
struct TextTable::Directive {
  std::u16string_view keyword;
  int32_t encoding;

  // A negative encoding, as plain #INCLUDE has, takes the encoding of the including text.
  int32_t encodingWithin(int32_t current) const { return encoding < 0 ? current : encoding; }
};

namespace {

// A file on the chain of line includes being parsed, for as long as it is parsed.
class ChainLink {
 public:
  ChainLink(std::vector<DPtr<DString>>& chain, DPtr<DString> path) : m_chain(chain) {
    m_chain.push_back(std::move(path));
  }
  // Popping in the destructor takes the path off the chain even when the include throws.
  ~ChainLink() { m_chain.pop_back(); }
  ChainLink(const ChainLink&) = delete;
  ChainLink& operator=(const ChainLink&) = delete;

 private:
  std::vector<DPtr<DString>>& m_chain;
};

}  // namespace

TextTable::TextTable(TextIncludes& includes)
    : m_includes(includes), m_table(new DHashtable(11, 75)) {}

void TextTable::parse(DPtr<DString> name, DPtr<DInputStream> stream, int32_t encoding, bool reset,
                      bool upperKeys, char16_t separator) {
  if (reset) {
    m_table = new DHashtable(11, 75);
    m_baseName = std::move(name);
  }
  if (!stream) return;
  DPtr<DDataInputStream> in = new DDataInputStream(std::move(stream));
  try {
    // The loop ends on the null that readTextLine gives at the end, or on an EOF_ raised mid-way,
    // as string records do; any other exception propagates from here.
    while (DPtr<DString> line = readTextLine(in, encoding))
      takeLine(line, encoding, upperKeys, separator);
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::EOF_)) throw;
  }
  in->close();
}

void TextTable::takeLine(const DPtr<DString>& line, int32_t encoding, bool upperKeys,
                         char16_t separator) {
  // In the order they are tested: each later keyword is a prefix of an earlier one.
  static constexpr Directive kDirectives[] = {{u"#INCLUDE_JAVAUTF", TextEncoding::StringRecords},
                                              {u"#INCLUDE_TXT", TextEncoding::Bytes},
                                              {u"#INCLUDE", -1}};
  auto directiveOf = [](const DPtr<DString>& text) -> const Directive* {
    // The directive test ignores case because the text is upper-cased first, so "#include_txt a"
    // matches #INCLUDE_TXT.
    const DPtr<DString> upper = text->toUpperCase();
    for (const Directive& directive : kDirectives)
      if (upper->view().starts_with(directive.keyword)) return &directive;
    return nullptr;
  };

  // The comment test runs before the directive test and matches exactly two leading slashes, so
  // "//#INCLUDE x" includes nothing.
  if (line->view().starts_with(u"//")) return;
  if (const Directive* directive = directiveOf(line)) {
    includeLines(line, *directive, encoding, upperKeys);
    return;
  }
  // The line is split at the first separator; a line without one is dropped.
  const int32_t at = line->indexOf(separator);
  if (at < 0) return;
  DPtr<DString> key = line->substring(0, at);
  // With '=' the value starts right after it, so "A=b" gives "b". With ':' two units are skipped,
  // so "A: b" gives "b". For "A:", at + 2 = 3 passes the length 2, and min clamps it, giving an
  // empty value.
  const int32_t valueStart = std::min(at + (separator == u'=' ? 1 : 2), line->length());
  DPtr<DString> value = line->substring(valueStart);
  // Only the key is upper-cased; the value keeps its case.
  if (upperKeys) key = key->toUpperCase();
  if (const Directive* directive = directiveOf(value))
    value = includedValue(value, *directive, encoding);
  m_table->put(key, value);
}

DPtr<DString> TextTable::includePath(const DPtr<DString>& text, const Directive& directive) const {
  // The unit right after the keyword separates it from the name, whatever it is; a text that
  // ends with the keyword has no such unit, and the substring raises. A blank name leaves the
  // folder itself, which is opened like any other name.
  const auto nameStart = static_cast<int32_t>(directive.keyword.size()) + 1;
  DPtr<DString> name = text->substring(nameStart)->toLowerCase()->trim();
  if (!m_baseName) return name;
  // The base keeps everything up to and including its last slash, so base "data/text.txt" and name
  // "a.txt" give "data/a.txt". Without a base name, the name is used as it stands.
  return m_baseName->substring(0, m_baseName->lastIndexOf(u'/') + 1) + name;
}

void TextTable::includeLines(const DPtr<DString>& line, const Directive& directive,
                             int32_t encoding, bool upperKeys) {
  DPtr<DString> path = includePath(line, directive);
  // With 8 links already on the chain, a ninth nested line include is skipped. The base file also
  // counts as being on the chain, but not toward the depth.
  if (isOnIncludeChain(path) ||
      m_includeChain.size() >= static_cast<size_t>(kMaxIncludeDepth))
    return;
  ChainLink link(m_includeChain, path);
  try {
    // A nested parse started from loadInclude finds this path on the chain, and that is what stops
    // cycles.
    m_includes.loadInclude(path, directive.encodingWithin(encoding), upperKeys);
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
  }
}

bool TextTable::isOnIncludeChain(const DPtr<DString>& path) const {
  // Paths compare exactly, with no folding of case.
  if (m_baseName && m_baseName->equals(path)) return true;
  return std::any_of(m_includeChain.begin(), m_includeChain.end(),
                     [&](const DPtr<DString>& link) { return link->equals(path); });
}

DPtr<DString> TextTable::includedValue(const DPtr<DString>& value, const Directive& directive,
                                       int32_t encoding) {
  return readIncludedText(includePath(value, directive), directive.encodingWithin(encoding));
}

DPtr<DString> TextTable::readIncludedText(DPtr<DString> path, int32_t encoding) {
  DPtr<DInputStream> stream = m_includes.openIncludedText(std::move(path));
  // A null stream still yields an entry: the key is stored with an empty value.
  if (!stream) return u"";
  DPtr<DDataInputStream> in = new DDataInputStream(std::move(stream));
  DPtr<DStringBuffer> text = new DStringBuffer();
  try {
    // Lines "a" and "b" give "a\nb\n"; a file with no lines gives the empty text.
    while (DPtr<DString> line = readTextLine(in, encoding)) {
      text->append(line);
      text->append(u'\n');
    }
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::EOF_)) throw;
  }
  in->close();
  return text->toString();
}

DString* TextTable::get(const DPtr<DString>& key) const {
  return static_cast<DString*>(m_table->get(key));
}

void TextTable::put(DPtr<DString> key, DPtr<DString> value) {
  m_table->put(std::move(key), std::move(value));
}

int32_t TextTable::getInt(const DPtr<DString>& key, int32_t defaultValue) const {
  DPtr<DString> value = get(key);
  if (!value) return defaultValue;
  try {
    return lang::DInteger::parseInt(value);
  } catch (const DExceptionBase& e) {
    // Any failure of parseInt, not only a format error, yields the default.
    if (!e.matches(Code::Any)) throw;
    return defaultValue;
  }
}

// The array is sized as separators + 1, then filled from the back with lastIndexOf. For "x;" the
// count is 2: piece 1 is substring(2) = "" and piece 0 is "x".
DPtr<DObjectArrayOf<DString>> TextTable::split(DPtr<DString> text, char16_t separator) {
  const auto count =
      static_cast<int32_t>(1 + std::count(text->view().begin(), text->view().end(), separator));
  DPtr<DObjectArrayOf<DString>> pieces = new DObjectArrayOf<DString>(count);
  for (int32_t i = count - 1; i > 0; --i) {
    const int32_t at = text->lastIndexOf(separator);
    pieces[i] = text->substring(at + 1);
    text = text->substring(0, at);
  }
  pieces[0] = text;
  return pieces;
}

}  // namespace tqm::util
