/*
 * Answers registry reads from the device profile's flat map of full value paths to strings.
 * RegOpenKeyExW builds a path such as "HKLM\Software\Example" and opens it only when some entry
 * lies beneath it. The handle it returns is an OpenKey kernel object carrying that path.
 * RegQueryValueExW appends the value name and looks it up ignoring case, and RegCloseKey deletes
 * the object. Every value is reported as REG_SZ.
 */
#include <cstring>
#include <string>

#include "platform/text.h"
#include "platform/device.h"
#include "platform/handle.h"
#include "platform/registry.h"

namespace {

class OpenKey : public platform::KernelObject {
 public:
  explicit OpenKey(std::u16string path) : path(std::move(path)) {}
  const std::u16string path;  // "HKLM\<key path>", as the profile spells its entries
};

OpenKey* openKey(HKEY key) { return platform::kernelObjectAs<OpenKey>(key); }

// The profile's spelling of the key path under `key`; empty for an unknown root.
std::u16string keyPath(HKEY key, std::u16string_view subKey) {
  std::u16string path;
  // The three predefined roots become their abbreviations; any other key must be an OpenKey, or
  // the path stays empty.
  if (key == HKEY_LOCAL_MACHINE) path = u"HKLM";
  else if (key == HKEY_CURRENT_USER) path = u"HKCU";
  else if (key == HKEY_CLASSES_ROOT) path = u"HKCR";
  else if (OpenKey* open = openKey(key)) path = open->path;
  else return path;
  while (subKey.ends_with(u'\\')) subKey.remove_suffix(1);
  // Trailing backslashes were stripped first, so "Software\" and "Software" give the same path.
  if (!subKey.empty()) path += u'\\' + std::u16string(subKey);
  return path;
}

bool startsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() &&
         platform::text::equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool keyExists(const std::u16string& path) {
  // A key exists only if some value lies beneath it at any depth, since the profile lists values
  // and not keys.
  std::u16string prefix = path + u'\\';
  for (const auto& [entry, value] : currentDevice().registry)
    if (startsWithIgnoringCase(entry, prefix)) return true;
  return false;
}

const std::u16string* findValue(const std::u16string& path) {
  // The scan is linear, and the first match ignoring case wins.
  for (const auto& [entry, value] : currentDevice().registry)
    if (platform::text::equalsIgnoringCase(entry, path)) return &value;
  return nullptr;
}

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::u16string path = keyPath(key, subKey ? subKey : u"");
  if (path.empty()) return ERROR_INVALID_HANDLE;
  if (!keyExists(path)) return ERROR_FILE_NOT_FOUND;
  *result = static_cast<HKEY>((new OpenKey(path))->handle());
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
  OpenKey* open = openKey(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  // A null value name looks up the key path followed by a lone backslash.
  const std::u16string* value =
      findValue(open->path + u'\\' + std::u16string(valueName ? valueName : u""));
  if (!value) return ERROR_FILE_NOT_FOUND;
  if (type) *type = REG_SZ;
  // The size is in bytes and includes the terminator: "abc" needs (3 + 1) * 2 = 8.
  DWORD needed = static_cast<DWORD>((value->size() + 1) * sizeof(char16_t));
  if (!dataSize) return ERROR_SUCCESS;
  DWORD room = *dataSize;
  *dataSize = needed;
  if (!data) return ERROR_SUCCESS;
  // A buffer that is too small gets nothing copied, but dataSize already reports the needed size.
  if (room < needed) return ERROR_MORE_DATA;
  std::memcpy(data, value->c_str(), needed);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  OpenKey* open = openKey(key);
  if (!open) return ERROR_INVALID_HANDLE;
  delete open;
  return ERROR_SUCCESS;
}
