#pragma once
// What an action threw: the exception's code and the debug line its construction wrote.
// Compare with expectThrown(...) to check both at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "common/lang/DExceptionBase.h"
#include "support/DebugCapture.h"
#include "support/Narrow.h"

struct Thrown {
  int32_t code = 0;  // 0: nothing was thrown
  std::u16string debugLine;

  bool operator==(const Thrown&) const = default;
};

inline void PrintTo(const Thrown& thrown, std::ostream* out) {
  *out << "code 0x" << std::hex << thrown.code << std::dec << ", line \""
       << narrow(thrown.debugLine) << '"';
}

template <class Action>
Thrown thrownBy(Action&& action) {
  DebugCapture capture;
  try {
    action();
  } catch (const tqm::lang::DExceptionBase& e) {
    return {e.code, capture.text()};
  }
  return {};
}

// The message of the exception that `action` raises; "(nothing thrown)" when none is.
template <class Action>
std::u16string messageThrownBy(Action&& action) {
  try {
    action();
  } catch (const tqm::lang::DExceptionBase& e) {
    return e.getMessage();
  }
  return u"(nothing thrown)";
}

// The code of the exception that `action` raises, or 0.
template <class Action>
int32_t raised(Action action) {
  return thrownBy(action).code;
}

// The exception of `code` built at `line` of `sourceFile`.
inline Thrown expectThrown(int32_t code, const char16_t* sourceFile, int32_t line) {
  char place[32];
  std::snprintf(place, sizeof place, "(%d) : Exception ", static_cast<int>(line));
  char hex[16];
  std::snprintf(hex, sizeof hex, "(0x%x)\r\n", static_cast<unsigned>(code));
  std::u16string text = sourceFile;
  text.append(place, place + std::strlen(place));
  text += tqm::lang::exceptionClassName(code);
  text.append(hex, hex + std::strlen(hex));
  return {code, text};
}

// Every null DPtr dereference reports the same line.
inline Thrown expectNullDereference() {
  return expectThrown(tqm::lang::DExceptionCode::NullPointer, u"..\\..\\src\\common\\lang\\DObject",
                      95);
}
