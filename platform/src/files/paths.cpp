/*
 * Converts between the platform's backslash paths and Linux paths. resolvePath converts to UTF-8,
 * turns backslashes into slashes and returns at once if that name exists. Otherwise it rebuilds
 * the path one component at a time, from "/" or from the current directory, and swaps each
 * component missing by its exact name for a case-insensitive match in the folder built so far.
 * After the first component that matches nothing, lookups stop and the remaining components are
 * appended as written. toPlatformPath only converts back and swaps the separators.
 */
#include "paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/text.h"

namespace platform::files {

namespace {

// lstat rather than stat, so a dangling symbolic link still counts as an existing name.
bool nameExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Empty components from leading, trailing or doubled slashes are dropped, so "/a//b/" gives {"a",
// "b"}; looping while start <= size also takes a last component with no trailing slash.
std::vector<std::string> splitComponents(std::string_view path) {
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = std::min(path.find('/', start), path.size());
    if (end > start) components.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Linux allows names that differ only in case; the smallest of them wins, so that the answer
// does not depend on the order of the directory.
std::optional<std::string> findIgnoringCase(const std::string& folder, const std::string& name) {
  // An empty folder means the current directory; the unique_ptr closes the directory on every
  // return.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()),
                                          closedir);
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = readdir(dir.get())) {
    std::string_view candidate = entry->d_name;
    if (text::equalsIgnoringCase(candidate, name) && (!found || candidate < *found))
      found = std::string(candidate);
  }
  return found;
}

}  // namespace

std::string resolvePath(std::u16string_view platformPath) {
  std::string path = text::toUtf8(platformPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || nameExists(path)) return path;

  // splitComponents drops the leading slash, so an absolute path gets it back here.
  std::string resolved = path.front() == '/' ? "/" : "";
  bool matching = true;
  for (const std::string& component : splitComponents(path)) {
    std::string exact = join(resolved, component);
    // Once a component has matched nothing, its folder cannot exist, so later components skip the
    // lookup.
    if (matching && !nameExists(exact)) {
      std::optional<std::string> other = findIgnoringCase(resolved, component);
      matching = other.has_value();
      if (matching) exact = join(resolved, *other);
    }
    resolved = exact;
  }
  return resolved;
}

std::u16string toPlatformPath(std::string_view linuxPath) {
  std::u16string path = text::fromUtf8(linuxPath);
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

}  // namespace platform::files
