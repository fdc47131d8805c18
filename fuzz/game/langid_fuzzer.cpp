// Arbitrary bytes as the stored language choice "/langid", read as a start does against a data
// set of three languages. The language taken must be one the data offers (the stored one when it
// is), and the choice written back must read again as the same language.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "MountedEntries.h"
#include "gamelib/LangInfo.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "platform/files.h"
#include "win/io/DFile.h"
#include "win/io/DFileOutputStream.h"

using tqm::gamelib::LangInfo;
using tqm::lang::DPtr;

namespace {

constexpr int32_t kLanguages = 3;
constexpr const char16_t* kCodes[kLanguages] = {u"en", u"de", u"fr"};

void check(bool holds) {
  if (!holds) std::abort();
}

// Writing over a file cut to nothing makes the file system flush it at its close, which would
// cost more than all else: each write goes to a new file.
void removeStoredChoice() {
  DPtr<tqm::io::DFile> file = new tqm::io::DFile(u"/langid");
  DeleteFileW(file->getPath()->text());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MountedEntries archive(
      {{"lang.dat", utfLines({"LANG=English;Deutsch;Francais", "ID=en;de;fr"})}});
  DPtr<tqm::lang::DbyteArray> bytes = fuzzInput(data, size);
  removeStoredChoice();
  DPtr<tqm::io::DFileOutputStream> file = tqm::io::DFileOutputStream::open(u"/langid");
  file->write(bytes, 0, bytes->length);
  file->close();

  LangInfo::release();
  DPtr<LangInfo> info = LangInfo::getInstance();
  check(info->getCount() == kLanguages);
  const int32_t index = info->getCurrentIndex();
  const int32_t stored = info->readLanguageId();
  check(index == (stored >= 0 && stored < kLanguages ? stored : 0));
  check(LangInfo::languageIdExists() == (size > 0));
  check(LangInfo::getCurrentLanguage()->equals(kCodes[index]));
  check(info->currentLanguageId() == index);

  removeStoredChoice();
  info->setCurrentLanguage(index);
  check(info->readLanguageId() == index);
  LangInfo::release();
  return 0;
}
