/*
 * Answers GetLocaleInfoW's language and country queries from the POSIX locale environment.
 * localeName takes the first non-empty value of LC_ALL, LC_MESSAGES and LANG. processLocale strips
 * the codeset and modifier and splits at the underscore, and GetLocaleInfoW copies the chosen part
 * with its terminator.
 */
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "platform/system.h"

namespace {

struct ProcessLocale {
  std::u16string language;
  std::u16string country;
};

std::string_view localeName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

// "language[_COUNTRY][.codeset][@modifier]"
ProcessLocale processLocale() {
  std::string_view name = localeName();
  // For example, "de_AT.UTF-8@euro" becomes "de_AT", then {"de", "AT"}.
  name = name.substr(0, name.find_first_of(".@"));
  // The C and POSIX locales, and an empty name, are answered as English, US.
  if (name == "C" || name == "POSIX" || name.empty()) return {u"en", u"US"};
  size_t separator = name.find('_');
  if (separator == std::string_view::npos) return {platform::text::fromUtf8(name), u""};
  return {platform::text::fromUtf8(name.substr(0, separator)),
          platform::text::fromUtf8(name.substr(separator + 1))};
}

}  // namespace

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
  if ((locale != LOCALE_USER_DEFAULT && locale != LOCALE_SYSTEM_DEFAULT) || size < 0) return 0;
  ProcessLocale current = processLocale();
  const std::u16string* answer = type == LOCALE_SISO639LANGNAME    ? &current.language
                                 : type == LOCALE_SISO3166CTRYNAME ? &current.country
                                                                   : nullptr;
  // Other query types, or a missing part such as the country of a bare "de", return 0.
  if (!answer || answer->empty()) return 0;
  int needed = static_cast<int>(answer->size()) + 1;
  // A size of 0 asks for the length needed with the terminator: "en" needs 3.
  if (size == 0) return needed;
  return platform::text::copyTerminated(*answer, data, static_cast<size_t>(size)) ? needed : 0;
}
