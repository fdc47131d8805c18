/*
 * The constructor copies each of the three variables that is set, use() and useLang() overwrite or
 * unset them through set(), and the destructor writes the copies back.
 */
#pragma once
// Sets the locale variables (LC_ALL, LC_MESSAGES, LANG) for a test and restores them afterwards.
#include <cstdlib>
#include <optional>
#include <string>

class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    // An empty slot stands for a variable that was unset, so the destructor unsets it instead of
    // leaving a test's value behind.
    for (int i = 0; i < kCount; ++i)
      if (const char* value = std::getenv(kNames[i])) m_saved[i] = value;
  }
  ~LocaleEnvironment() {
    for (int i = 0; i < kCount; ++i) set(kNames[i], m_saved[i] ? m_saved[i]->c_str() : nullptr);
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

  // Null unsets a variable.
  void use(const char* lcAll, const char* lcMessages, const char* lang) {
    set("LC_ALL", lcAll);
    set("LC_MESSAGES", lcMessages);
    set("LANG", lang);
  }
  // LC_ALL and LC_MESSAGES are unset here, so LANG alone decides the locale.
  void useLang(const char* lang) { use(nullptr, nullptr, lang); }

 private:
  static void set(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

  static constexpr int kCount = 3;
  static constexpr const char* kNames[kCount] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> m_saved[kCount];
};
