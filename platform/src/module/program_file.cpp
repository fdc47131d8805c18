/*
 * Builds the program's own path in platform form for GetModuleFileNameW. It takes the folder set
 * by setProgramFolder, or else the executable's folder, and appends the executable's file name.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>

#include "../files/paths.h"
#include "platform/text.h"
#include "platform/module.h"

namespace {

struct ProgramLocation {
  std::mutex lock;
  std::string folderOverride;
};

ProgramLocation& programLocation() {
  static ProgramLocation location;
  return location;
}

std::filesystem::path executablePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the executable's link can't be read, "/program" is used instead.
  return error ? std::filesystem::path("/program") : path;
}

std::u16string programFilePath() {
  std::filesystem::path executable = executablePath();
  std::string folder;
  {
    std::lock_guard guard(programLocation().lock);
    folder = programLocation().folderOverride;
  }
  if (folder.empty()) folder = executable.parent_path().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Trailing slashes are trimmed, but a lone "/" is kept and then passed on as an empty folder.
  return platform::files::toPlatformPath(folder == "/" ? "" : folder) + u'\\' +
         platform::text::fromUtf8(executable.filename().string());
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  // Only a null module, meaning the program itself, gets an answer.
  if (module || !buffer || size == 0) return 0;
  std::u16string path = programFilePath();
  DWORD copied = static_cast<DWORD>(std::min<size_t>(path.size(), size - 1));
  std::copy_n(path.begin(), copied, buffer);
  buffer[copied] = u'\0';
  // A truncated copy returns size, and a full one returns the character count without the
  // terminator: a 20-character path into a size of 10 copies 9 and returns 10.
  return copied < path.size() ? size : copied;
}

namespace platform {

void setProgramFolder(const std::string& linuxFolder) {
  std::lock_guard guard(programLocation().lock);
  programLocation().folderOverride = linuxFolder;
}

}  // namespace platform
