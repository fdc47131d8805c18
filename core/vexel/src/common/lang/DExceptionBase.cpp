/*
 * Maps exception codes to class names for the debug line, builds the two kinds of DExceptionBase,
 * and throws them. The located constructor writes a debug line and leaves the message empty. The
 * formatted one fills the message and writes nothing. The throw helpers always use the located
 * form.
 */
#include "common/lang/DExceptionBase.h"

#include <algorithm>
#include <string>

#include "common/lang/DDebug.h"
#include "common/lang/DPtr.h"
#include "common/lang/NumberText.h"

namespace tqm::lang {

namespace {

struct CodeName {
  int32_t code;
  const char16_t* name;
};

// Searched in order for an exact code, so a code with extra bits, such as 0x6000003, names no
// class and falls back to DExceptionBase.
constexpr CodeName kCodeNames[] = {
    {DExceptionCode::Media, u"DMediaException"},
    {DExceptionCode::RecordStore, u"DRecordStoreException"},
    {DExceptionCode::InvalidRecordID, u"DInvalidRecordIDException"},
    {DExceptionCode::RecordStoreNotFound, u"DRecordStoreNotFoundException"},
    {DExceptionCode::RecordStoreNotOpen, u"DRecordStoreNotOpenException"},
    {DExceptionCode::NullPointer, u"DNullPointerException"},
    {DExceptionCode::IllegalState, u"DIllegalStateException"},
    {DExceptionCode::IllegalArgument, u"DIllegalArgumentException"},
    {DExceptionCode::NumberFormat, u"DNumberFormatException"},
    {DExceptionCode::IndexOutOfBounds, u"DIndexOutOfBoundsException"},
    {DExceptionCode::ArrayIndexOutOfBounds, u"DArrayIndexOutOfBoundsException"},
    {DExceptionCode::StringIndexOutOfBounds, u"DStringIndexOutOfBoundsException"},
    {DExceptionCode::IO, u"DIOException"},
    {DExceptionCode::EOF_, u"DEOFException"},
    {DExceptionCode::UTFDataFormat, u"DUTFDataFormatException"},
};

}  // namespace

const char16_t* exceptionClassName(int32_t code) {
  for (const CodeName& entry : kCodeNames)
    if (entry.code == code) return entry.name;
  return u"DExceptionBase";
}

DExceptionBase::DExceptionBase(int32_t code, int32_t line, const char16_t* sourceFile,
                               const char16_t* className)
    : code(code), message{} {
  std::u16string text = sourceFile ? sourceFile : u"";
  text += u"(";
  text += detail::NumberText::decimal(line).view();
  text += u") : Exception ";
  text += className ? className : u"";
  text += u"(0x";
  text += detail::NumberText::hex(static_cast<uint32_t>(code)).view();
  text += u")\r\n";
  debugOutput(text);
}

DExceptionBase::DExceptionBase(int32_t code, const char16_t* format,
                               std::initializer_list<DFormatArg> args)
    : code(code), message{} {
  std::u16string text;
  const DFormatArg* next = args.begin();
  // Arguments are handed out in order. Once they run out, each conversion gets a null text
  // argument, so %s prints NULL and %d, %x and %c print zero.
  auto take = [&]() -> DFormatArg {
    return next != args.end() ? *next++ : DFormatArg(nullptr);
  };
  for (const char16_t* f = format ? format : u""; *f; ++f) {
    if (*f != u'%') {
      text += *f;
      continue;
    }
    if (!*++f) break;  // a trailing "%" appends nothing
    switch (*f) {
      case u's': {
        const char16_t* s = take().text();
        text += s ? s : u"NULL";
        break;
      }
      case u'd':
        text += detail::NumberText::decimal(take().number()).view();
        break;
      case u'x':
        text += detail::NumberText::hex(static_cast<uint32_t>(take().number())).view();
        break;
      case u'c':
        // Only the low 16 bits are kept, so 0x10041 appends the same unit as 0x41.
        text += static_cast<char16_t>(take().number() & 0xFFFF);
        break;
      case u'%':
        text += u'%';
        break;
      default:
        break;  // an unknown conversion drops the "%" and its unit
    }
  }
  // The message keeps at most 123 units. Because message{} zeroed the array, the unit after the
  // copied text is always a terminator.
  text.resize(std::min<size_t>(text.size(), kMessageUnits - 1));
  text.copy(message, text.size());
}

void throwException(int32_t code, const char16_t* sourceFile, int32_t line) {
  throw DExceptionBase(code, line, sourceFile, exceptionClassName(code));
}

// The pointer, class and header arguments are not used, so every null dereference through DPtr
// reports the same file and line.
void throwNullPointer(const void*, const char16_t*, const char16_t*, int32_t) {
  throwException(DExceptionCode::NullPointer, u"..\\..\\src\\common\\lang\\DObject", 95);
}

void throwNullInterfacePointer() {
  throwException(DExceptionCode::NullPointer, u"dinterface", 157);
}

}  // namespace tqm::lang
