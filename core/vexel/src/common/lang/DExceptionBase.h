#pragma once
// The system's one exception type: a code whose bits form the hierarchy, and a short message.
// Thrown by value, caught by const reference; a handler takes it when matches(mask) holds and
// otherwise rethrows with `throw;`.
#include <cstdint>
#include <cstddef>
#include <initializer_list>

namespace tqm::lang {

namespace DExceptionCode {
inline constexpr int32_t Any = 0x4000000;
inline constexpr int32_t Media = 0x4000010;
inline constexpr int32_t RecordStore = 0x4200000;
inline constexpr int32_t InvalidRecordID = 0x4200001;
inline constexpr int32_t RecordStoreNotFound = 0x4200004;
inline constexpr int32_t RecordStoreNotOpen = 0x4200008;
inline constexpr int32_t Runtime = 0x5000000;
inline constexpr int32_t NullPointer = 0x5000080;
inline constexpr int32_t IllegalState = 0x5000100;
inline constexpr int32_t IllegalArgument = 0x5400000;
inline constexpr int32_t NumberFormat = 0x5400002;
inline constexpr int32_t IndexOutOfBounds = 0x5800000;
inline constexpr int32_t ArrayIndexOutOfBounds = 0x5800001;
inline constexpr int32_t StringIndexOutOfBounds = 0x5800002;
inline constexpr int32_t IO = 0x6000000;
inline constexpr int32_t EOF_ = 0x6000002;
inline constexpr int32_t UTFDataFormat = 0x6000010;
}  // namespace DExceptionCode

// The class name the debug line gives for a code ("DIOException"); "DExceptionBase" for a
// code that names no class.
const char16_t* exceptionClassName(int32_t code);

// One argument of the formatted constructor: a wide text (null allowed) or a 32-bit number.
class DFormatArg {
 public:
  DFormatArg(const char16_t* text) : m_text(text), m_isText(true) {}
  DFormatArg(std::nullptr_t) : m_isText(true) {}
  DFormatArg(int32_t number) : m_number(number) {}
  DFormatArg(uint32_t number) : m_number(static_cast<int32_t>(number)) {}

  bool isText() const { return m_isText; }
  const char16_t* text() const { return m_isText ? m_text : nullptr; }
  int32_t number() const { return m_isText ? 0 : m_number; }

 private:
  const char16_t* m_text = nullptr;
  int32_t m_number = 0;
  bool m_isText = false;
};

struct DExceptionBase {
  static constexpr int kMessageUnits = 124;

  int32_t code;
  char16_t message[kMessageUnits];

  // Writes "<file>(<line>) : Exception <className>(0x<code>)\r\n" to the debug output.
  DExceptionBase(int32_t code, int32_t line, const char16_t* sourceFile, const char16_t* className);

  // Formats the message with %s %d %x %c %%; writes no debug line.
  template <class... Args>
  DExceptionBase(int32_t code, const char16_t* format, Args... args)
      : DExceptionBase(code, format, {DFormatArg(args)...}) {}
  DExceptionBase(int32_t code, const char16_t* format, std::initializer_list<DFormatArg> args);

  bool matches(int32_t mask) const { return (code & mask) == mask; }
  int32_t getCode() const { return code; }
  const char16_t* getMessage() const { return message; }
};

// Throws a new exception of `code`, its debug line naming `sourceFile`, `line` and the code's class.
[[noreturn]] void throwException(int32_t code, const char16_t* sourceFile, int32_t line);

// Thrown by a null interface smart pointer (such as an enumeration) when dereferenced.
[[noreturn]] void throwNullInterfacePointer();

}  // namespace tqm::lang
