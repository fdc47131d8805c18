#pragma once
// The parser and store shared by the runtime's and the game's key=value text tables. A table is
// filled from lines of text: "//" comment lines, "#INCLUDE", "#INCLUDE_TXT" and
// "#INCLUDE_JAVAUTF" lines that parse another file into the table, and key=value entries whose
// value may be the whole text of another file. Include names are lower-cased and taken from the
// folder of the file given to the last resetting parse. The tables differ in how they open
// included files, which their owner supplies through TextIncludes.
#include <cstdint>
#include <vector>

#include "common/io/DInputStream.h"
#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"
#include "common/util/DHashtable.h"
#include "common/util/TextLines.h"

namespace tqm::util {

using lang::DObjectArrayOf;
using lang::DString;

// How a table's owner reaches included files.
class TextIncludes {
 public:
  // A line include: parses the named file into the table without a reset. Any failure of the
  // runtime's family is skipped by the including parse.
  virtual void loadInclude(DPtr<DString> path, int32_t encoding, bool upperKeys) = 0;
  // A value include: the stream whose whole text becomes the value, or null for the empty text.
  // Failures leave the including parse.
  virtual DPtr<io::DInputStream> openIncludedText(DPtr<DString> path) = 0;

 protected:
  ~TextIncludes() = default;
};

class TextTable {
 public:
  // Line includes nest at most this deep; deeper ones are skipped, and so is a file that would
  // include itself, directly or through others.
  static constexpr int32_t kMaxIncludeDepth = 8;

  explicit TextTable(TextIncludes& includes);
  TextTable(const TextTable&) = delete;
  TextTable& operator=(const TextTable&) = delete;

  // Parses `stream` in `encoding` (TextEncoding) into the table. `reset` first empties the
  // table and makes `name` the base of include names, also for a null stream, which is not
  // read. Keys are upper-cased when asked. The value starts right after a '=' separator, and
  // one unit later after any other. The end of the data ends the text and closes the stream.
  // A directive with nothing after its keyword raises DStringIndexOutOfBoundsException and ends
  // the parse there, keeping the entries before it.
  void parse(DPtr<DString> name, DPtr<io::DInputStream> stream, int32_t encoding, bool reset,
             bool upperKeys, char16_t separator);
  // The whole text of an included file: every line followed by LF.
  DPtr<DString> readIncludedText(DPtr<DString> path, int32_t encoding);

  // Borrowed; null when the key is absent. Keys compare exactly.
  DString* get(const DPtr<DString>& key) const;
  void put(DPtr<DString> key, DPtr<DString> value);
  // The value as DInteger::parseInt reads it, or `defaultValue` when absent or not a number.
  int32_t getInt(const DPtr<DString>& key, int32_t defaultValue) const;

  // The pieces between separators, empty ones included: "a;;b" gives "a", "", "b".
  static DPtr<DObjectArrayOf<DString>> split(DPtr<DString> text, char16_t separator);

 private:
  struct Directive;

  void takeLine(const DPtr<DString>& line, int32_t encoding, bool upperKeys, char16_t separator);
  void includeLines(const DPtr<DString>& line, const Directive& directive, int32_t encoding,
                    bool upperKeys);
  DPtr<DString> includedValue(const DPtr<DString>& value, const Directive& directive,
                              int32_t encoding);
  bool isOnIncludeChain(const DPtr<DString>& path) const;
  // The path named after a directive, taken from the folder of the base name.
  DPtr<DString> includePath(const DPtr<DString>& text, const Directive& directive) const;

  TextIncludes& m_includes;
  DPtr<DHashtable> m_table;
  DPtr<DString> m_baseName;
  std::vector<DPtr<DString>> m_includeChain;  // line includes being parsed, outermost first
};

}  // namespace tqm::util
