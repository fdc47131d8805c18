#pragma once
// The host's print routine: one formatted line to the platform's debug output.
//   %d decimal, %x lower-case and %X upper-case hexadecimal, %c one character, %s a wide and
//   %S a narrow string ("NULL" for a null one); any other unit after '%' prints itself.
// Arguments are typed, so a format cannot read what was not passed: a missing argument prints
// as 0 or "NULL". The line is cut to 1023 units.
#include <cstdint>
#include <initializer_list>

namespace tqm::host {

class DebugArg {
 public:
  DebugArg(int32_t number) : m_number(number) {}
  DebugArg(const char16_t* text) : m_wide(text), m_isText(true) {}
  DebugArg(const char* text) : m_narrow(text), m_isText(true) {}

  int32_t number() const { return m_number; }
  const char16_t* wide() const { return m_wide; }
  const char* narrow() const { return m_narrow; }
  bool isText() const { return m_isText; }

 private:
  int32_t m_number = 0;
  const char16_t* m_wide = nullptr;
  const char* m_narrow = nullptr;
  bool m_isText = false;
};

inline constexpr int kDebugLineUnits = 1023;

void debugPrintf(const char16_t* format, std::initializer_list<DebugArg> args);

template <class... Args>
void debugPrintf(const char16_t* format, Args... args) {
  debugPrintf(format, {DebugArg(args)...});
}

}  // namespace tqm::host
