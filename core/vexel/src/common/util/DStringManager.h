#pragma once
// The runtime's key=value text table (the engine configuration is one), read back through typed
// getters. Included files are opened through the table's resource locator; without one, include
// lines are skipped and a value include fails the parse with DNullPointerException.
#include <cstdint>

#include "common/util/DResourceLocator.h"
#include "common/util/TextTable.h"

namespace tqm::util {

class DStringManager : public DObject, private TextIncludes {
 public:
  struct Dimension {
    int32_t width = -1;
    int32_t height = -1;
  };

  DStringManager() : m_text(*this) {}

  // See TextTable::parse; the separator is '='.
  void parseText(DPtr<DString> name, DPtr<io::DInputStream> stream, int32_t encoding, bool reset,
                 bool upperKeys);
  // Parses the named resource into the table without a reset.
  void load(DPtr<DString> name, int32_t encoding, bool upperKeys);
  void setResourceLocator(DResourceLocatorPtr locator) { m_locator = std::move(locator); }

  // The key as given, never upper-cased.
  void setString(DPtr<DString> key, DPtr<DString> value);
  // Null when absent.
  DPtr<DString> getString(DPtr<DString> key);
  // The key itself when absent.
  DPtr<DString> getStringOrKey(DPtr<DString> key);
  int32_t getInt(DPtr<DString> key, int32_t defaultValue);
  // "W x H" in any case, blanks and parentheses allowed: "(320 x 240)". (-1, -1) when absent or
  // unreadable; (W, -1) when only the height does not parse.
  Dimension getDimension(DPtr<DString> key);
  // The pieces between ';'.
  static DPtr<DObjectArrayOf<DString>> split(DPtr<DString> text);

 private:
  void loadInclude(DPtr<DString> path, int32_t encoding, bool upperKeys) override;
  DPtr<io::DInputStream> openIncludedText(DPtr<DString> path) override;

  TextTable m_text;
  DResourceLocatorPtr m_locator;
};

}  // namespace tqm::util
