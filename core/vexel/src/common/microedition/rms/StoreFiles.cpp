#include "common/microedition/rms/StoreFiles.h"

#include <cstdint>
#include <string>

#include "common/lang/DDebug.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "win/io/DFile.h"
#include "win/io/DFileInputStream.h"
#include "win/io/DFileOutputStream.h"
#include "win/lang/DSystem.h"

namespace tqm::rms::detail {

using io::DFile;
using lang::DbyteArray;
using lang::DPtr;
using lang::DString;

namespace {

constexpr const char16_t* kStoreFilesSource = u"..\\..\\src\\common\\microedition\\rms\\StoreFiles";
constexpr std::u16string_view kStagingEnd = u".tmp";

[[noreturn]] void fail(int32_t line) {
  lang::throwException(lang::DExceptionCode::IO, kStoreFilesSource, line);
}

// The folder part of a platform path.
std::u16string folderOf(const DPtr<DString>& path) {
  const std::u16string_view text = path->view();
  return std::u16string(text.substr(0, text.rfind(u'\\')));
}

std::u16string decimal(uint64_t value) {
  std::u16string digits;
  do digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
  while ((value /= 10) != 0);
  return digits;
}

// "NAME.PID.COUNT.tmp": the process id tells whose file it is; the count keeps the saves of one
// process apart.
DPtr<DString> stagingName(const DPtr<DString>& target) {
  static uint64_t s_saves = 0;
  const std::u16string name = std::u16string(target->view()) + u"." +
                              decimal(platform::currentProcessId()) + u"." + decimal(++s_saves) +
                              std::u16string(kStagingEnd);
  return new DString(name.c_str());
}

// The id of the process that wrote a staging file of the store `base`; 0 for any other file.
DWORD stagingOwner(std::u16string_view file, std::u16string_view base) {
  if (!file.starts_with(base) || !file.ends_with(kStagingEnd)) return 0;
  std::u16string_view middle = file.substr(base.size(), file.size() - base.size() - kStagingEnd.size());
  if (!middle.starts_with(u'.')) return 0;
  uint64_t owner = 0;
  size_t digits = 1;
  for (; digits < middle.size() && middle[digits] >= u'0' && middle[digits] <= u'9'; ++digits)
    owner = owner * 10 + (middle[digits] - u'0');
  const bool wellFormed = digits > 1 && digits < middle.size() && middle[digits] == u'.';
  return wellFormed && owner <= UINT32_MAX ? static_cast<DWORD>(owner) : 0;
}

}  // namespace

StoreFiles::StoreFiles(DPtr<DString> storeName)
    : m_name(std::move(storeName)), m_store(u"rms/" + m_name) {}

void StoreFiles::writeStore(const DPtr<DbyteArray>& image) const {
  writeDurably(m_store, image, true);
}

void StoreFiles::createStore(const DPtr<DbyteArray>& image) const {
  // Made meanwhile by another process, it is there either way.
  if (!DPtr<DFile>(new DFile(m_store))->exists()) writeDurably(m_store, image, false);
}

bool StoreFiles::writeDurably(const DPtr<DString>& target, const DPtr<DbyteArray>& bytes,
                              bool replace) const {
  const platform::SaveInProgress saving;
  DPtr<DFile> targetFile = new DFile(target);
  DPtr<DFile> stagedFile = new DFile(stagingName(target));
  LPCWSTR targetPath = targetFile->getPath()->text();
  LPCWSTR stagedPath = stagedFile->getPath()->text();
  try {
    DPtr<io::DFileOutputStream> out = io::DFileOutputStream::open(stagedFile->getName());
    out->write(bytes, 0, bytes->length);
    out->flush();  // the data reaches the disk before the name does
    out->close();
    const bool moved = replace && targetFile->exists() ? DeleteAndRenameFile(targetPath, stagedPath)
                                                       : MoveFileW(stagedPath, targetPath);
    if (!moved) {
      if (!replace && targetFile->exists()) {
        DeleteFileW(stagedPath);
        return false;
      }
      fail(__LINE__);
    }
  } catch (const lang::DExceptionBase&) {
    DeleteFileW(stagedPath);
    throw;
  }
  const std::u16string folder = folderOf(targetFile->getPath());
  if (!FlushFolderBuffers(folder.c_str())) fail(__LINE__);
  return true;
}

DPtr<DString> StoreFiles::keepDamaged() const {
  DPtr<io::DFileInputStream> in = io::DFileInputStream::open(m_store, false);
  DPtr<DbyteArray> bytes = new DbyteArray(in->available());
  for (int32_t done = 0; done < bytes->length;) {
    const int32_t got = in->read(bytes->data + done, bytes->length - done);
    if (got <= 0) fail(__LINE__);
    done += got;
  }
  in->close();
  // Each damage keeps its own copy: NAME.damaged, then NAME.damaged.2, NAME.damaged.3, ...
  std::u16string copy;
  DPtr<DString> path;
  for (uint64_t number = 1;; ++number) {
    copy = std::u16string(m_name->view()) + u".damaged";
    if (number > 1) copy.append(u".").append(decimal(number));
    path = new DString((u"rms/" + copy).c_str());
    if (!DPtr<DFile>(new DFile(path))->exists() && writeDurably(path, bytes, false)) break;
  }
  lang::debugOutput(u"Record store \"" + std::u16string(m_name->view()) +
                    u"\" is damaged; its file is kept as \"" + copy + u"\"\r\n");
  return path;
}

void StoreFiles::removeStaleStaging() const {
  DPtr<DFile> store = new DFile(m_store);
  const std::u16string path(store->getPath()->view());
  const std::u16string folder = folderOf(store->getPath());
  const std::u16string base = path.substr(folder.size() + 1);
  for (const std::u16string& file :
       platform::folderFileNames(folder.c_str())) {
    const DWORD owner = stagingOwner(file, base);
    if (owner == 0 || owner == platform::currentProcessId() || platform::processRunning(owner))
      continue;
    const std::u16string stale = folder + u"\\" + file;
    DeleteFileW(stale.c_str());
  }
}

bool makeStoreFolder() {
  DPtr<DFile> folder = new DFile(u"rms");
  if (folder->exists()) return true;
  // Another process may make it between the look and the mkdir: it is there either way.
  if (!folder->mkdir()) return folder->exists();
  // A folder made and lost to a power cut would take the stores written into it along.
  const std::u16string programFolder = folderOf(folder->getPath());
  FlushFolderBuffers(programFolder.c_str());
  return true;
}

}  // namespace tqm::rms::detail
