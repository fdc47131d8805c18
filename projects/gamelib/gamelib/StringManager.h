#pragma once
// The game's key=value text tables: options, resolution data, language texts and tuning values.
// Parsing, includes and the line reader are the runtime's TextTable; this class opens the files
// through the game's resource search and answers a missing key with the key itself, so a missing
// text shows its name instead of failing.
#include <cstdint>
#include <span>

#include "common/io/DDataInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "common/lang/DObjectArray.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "common/util/TextTable.h"

namespace tqm::gamelib {

using lang::DObjectArrayOf;
using lang::DPtr;
using lang::DString;

class StringManager : public lang::DObject, private util::TextIncludes {
 public:
  DOBJECT_CLASS_NAME(StringManager)

  // Line modes of readLine and the loads (util::TextEncoding).
  static constexpr int32_t kModeBytes = util::TextEncoding::Bytes;
  static constexpr int32_t kModeUtfRecords = util::TextEncoding::StringRecords;
  static constexpr int32_t kModeUtf8 = util::TextEncoding::Utf8;

  // With appendTxt, load adds ".txt" to a name without a '.'.
  explicit StringManager(bool appendTxt);

  static DPtr<StringManager> createAndLoad(DPtr<DString> name, int32_t mode, bool appendTxt);

  // Reads the resource found by GameLib::loadResource; a missing one leaves the table empty
  // when `reset` is set and unchanged otherwise. One that cannot be read or decoded, or that
  // includes one that cannot, is noted as damaged (GameLib::noteDamagedEntry) and fails; so is
  // one of string records whose data ends inside a record. The entries read before the failure
  // stay. True when the resource was found.
  bool load(DPtr<DString> name, int32_t mode, bool reset, bool upperKeys);
  // A key that a table must hold, its value a list of at least `items` pieces between ';'.
  struct RequiredKey {
    const char16_t* key;
    int32_t items = 1;
  };
  // A resetting load with exact keys of a table the data set must hold: a missing one, or one
  // that lacks any of `keys` or holds fewer items in one, fails as a damaged one does.
  void loadRequired(DPtr<DString> name, int32_t mode, std::span<const RequiredKey> keys = {});
  // `reset` empties the table and makes `name` the folder that includes are taken from, also
  // for a null stream.
  void parse(DPtr<DString> name, DPtr<io::DInputStream> stream, int32_t mode, bool reset,
             bool upperKeys);

  // The stored value, or the key itself when it is absent.
  DPtr<DString> getString(DPtr<DString> key);
  // The stored value as DInteger::parseInt reads it; `defaultValue` when absent or not a number.
  int32_t getInt(DPtr<DString> key, int32_t defaultValue);

  // The lines of the string-record resource `name` that the data set must hold. One missing, or
  // whose records do not decode or do not end with its data, is noted as damaged and fails.
  static DPtr<DObjectArrayOf<DString>> readRequiredRecords(DPtr<DString> name);

  // The whole resource, every line followed by LF; empty when it is missing. One that cannot be
  // read or decoded is noted as damaged and fails.
  DPtr<DString> readIncludedText(DPtr<DString> name, int32_t mode);

  // One line without its end; null at the end of the data (mode 1 ends with DEOFException).
  static DPtr<DString> readLine(const DPtr<io::DDataInputStream>& in, int32_t mode);
  static int32_t readUtf8Char(const DPtr<io::DDataInputStream>& in);
  // The pieces between separators, empty ones kept: "a;;b" gives "a", "", "b".
  static DPtr<DObjectArrayOf<DString>> split(DPtr<DString> text, char16_t separator);

  // With '=' a value starts right after it; with any other separator one unit later.
  static inline char16_t s_separator = u'=';

 private:
  DPtr<DString> withExtension(DPtr<DString> name) const;
  void read(DPtr<DString> name, DPtr<io::DInputStream> stream, int32_t mode, bool reset,
            bool upperKeys);
  // The parse of string records, which fails with DEOFException after it when the records do
  // not end with the data.
  void parseRecords(const DPtr<DString>& name, const DPtr<lang::DbyteArray>& data, bool reset,
                    bool upperKeys);
  // Notes `name` as damaged for the runtime failure `e`, unless an entry was noted since `noted`.
  static void noteFailure(const lang::DExceptionBase& e, const DPtr<DString>& noted,
                          const DPtr<DString>& name);
  void loadInclude(DPtr<DString> path, int32_t mode, bool upperKeys) override;
  DPtr<io::DInputStream> openIncludedText(DPtr<DString> path) override;

  bool m_appendTxt;
  util::TextTable m_text;
};

}  // namespace tqm::gamelib
