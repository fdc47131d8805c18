#pragma once
// The languages the data offers ("LANG" and "ID" of "lang.dat"), their flag images, and the
// chosen one, kept in the file "/langid" of the program folder. Choosing another language tells
// every registered listener so that screens reload their texts.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"
#include "common/util/DCallBack.h"
#include "common/util/DHashtable.h"
#include "graphics_common/microedition/lcdui/DImage.h"

namespace tqm::gamelib {

using lang::DObjectArrayOf;
using lang::DPtr;
using lang::DString;
using microedition::lcdui::DImage;

class LangInfo : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(LangInfo)

  // Made and loaded on first use.
  static DPtr<LangInfo> getInstance();
  static void release();
  static int32_t getLanguageCount();
  static DPtr<DString> getCurrentLanguage();
  // "/langid" exists and is not empty.
  static bool languageIdExists();

  // Reads what is still missing: the lists, the flags, the current index (a stored index that
  // names no language reads as 0). A "lang.dat" that cannot be read, or that has lost its
  // names or its codes, is damaged data; a flag the data set may lack.
  void load();
  int32_t getCount();
  DPtr<DString> getLanguageCode();
  DPtr<DString> getLanguageName(int32_t index);
  // Null where the data has no flag.
  DPtr<DImage> getFlag(int32_t index);
  int32_t getCurrentIndex() const { return m_currentIndex; }
  // The current index; while it is still negative, the choice stored in "/langid", which it
  // then keeps.
  int32_t currentLanguageId();

  // Registering the same callback again keeps one.
  void addListener(DPtr<util::DCallBack> listener);
  // A negative index is ignored; the same index only makes sure "/langid" holds it.
  void setCurrentLanguage(int32_t index);

  // 0 when "/langid" is missing or shorter than one int.
  int32_t readLanguageId();
  void writeLanguageId(int32_t index);

 private:
  static inline DPtr<LangInfo> s_instance;

  int32_t m_currentIndex = -1;
  DPtr<DObjectArrayOf<DString>> m_names;
  DPtr<DObjectArrayOf<DString>> m_codes;
  DPtr<DObjectArrayOf<DImage>> m_images;
  DPtr<util::DHashtable> m_listeners;
  bool m_saved = false;
};

}  // namespace tqm::gamelib
