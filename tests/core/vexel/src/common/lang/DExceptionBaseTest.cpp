/*
 * Checks the exception base type: how a code is tested against a mask, the debug line a throw
 * writes, the printf-style message form and the class name given to each code. DebugCapture
 * gathers the debug output during a test, so that output can be compared or kept out of the test
 * log.
 */
#include "common/lang/DExceptionBase.h"

#include <gtest/gtest.h>

#include <string>

#include "support/DebugCapture.h"

using namespace tqm::lang;
namespace code = DExceptionCode;

namespace {

TEST(DExceptionBaseTest, MaskAcceptance) {
  struct Case {
    int32_t code;
    int32_t mask;
    bool taken;
  };
  // A code is taken by a mask equal to it or to a wider group it falls under, never the reverse.
  // EOF_ passes the IO mask but IO fails the EOF_ mask, while RecordStore itself lies outside
  // Runtime.
  const Case cases[] = {
      {code::EOF_, code::IO, true},         {code::IO, code::EOF_, false},
      {code::UTFDataFormat, code::IO, true}, {code::NullPointer, code::IO, false},
      {code::NullPointer, code::Any, true},  {code::Media, code::Any, true},
      {code::StringIndexOutOfBounds, code::StringIndexOutOfBounds, true},
      {code::ArrayIndexOutOfBounds, code::StringIndexOutOfBounds, false},
      {code::ArrayIndexOutOfBounds, code::IndexOutOfBounds, true},
      {code::NumberFormat, code::IllegalArgument, true},
      {code::IllegalArgument, code::Runtime, true},
      {code::RecordStoreNotFound, code::RecordStore, true},
      {code::RecordStore, code::Runtime, false},
  };
  for (const Case& c : cases) {
    // Building an exception writes a debug line, so each case captures that line to keep the test
    // output quiet.
    DebugCapture quiet;
    EXPECT_EQ(DExceptionBase(c.code, 0, u"f", u"c").matches(c.mask), c.taken)
        << std::hex << c.code << " mask " << c.mask;
  }
}

TEST(DExceptionBaseTest, HandlerRethrowsWhatItDoesNotTake) {
  DebugCapture quiet;
  int outerCode = 0;
  try {
    try {
      throwException(code::IO, u"src", 1);
    } catch (const DExceptionBase& e) {
      // A bare throw rethrows the caught object itself, so the outer handler still sees the IO
      // code.
      if (!e.matches(code::EOF_)) throw;
      FAIL() << "an end-of-data handler took a general input/output failure";
    }
  } catch (const DExceptionBase& e) {
    outerCode = e.code;
  }
  EXPECT_EQ(outerCode, code::IO);
}

TEST(DExceptionBaseTest, DebugLine) {
  DebugCapture debug;
  // The four-argument form takes a code, a number, a source path and a class name. It writes
  // path(number) : Exception name(hex code) with a CRLF ending, and it leaves the message empty.
  DExceptionBase e(code::RecordStoreNotFound, 90, u"..\\..\\src\\common\\microedition\\rms\\DRecordStore",
                   u"DRecordStoreNotFoundException");
  EXPECT_EQ(debug.text(),
            u"..\\..\\src\\common\\microedition\\rms\\DRecordStore(90) : Exception "
            u"DRecordStoreNotFoundException(0x4200004)\r\n");
  EXPECT_EQ(std::u16string(e.getMessage()), u"");

  debug.clear();
  try {
    throwException(code::UTFDataFormat, u"..\\..\\src\\common\\lang\\DString", 240);
  } catch (const DExceptionBase& thrown) {
    EXPECT_EQ(thrown.code, code::UTFDataFormat);
  }
  EXPECT_EQ(debug.text(),
            u"..\\..\\src\\common\\lang\\DString(240) : Exception "
            u"DUTFDataFormatException(0x6000010)\r\n");

  debug.clear();
  try {
    // This helper reports a fixed source name and number, whoever calls it.
    throwNullInterfacePointer();
  } catch (const DExceptionBase& thrown) {
    EXPECT_EQ(thrown.code, code::NullPointer);
  }
  EXPECT_EQ(debug.text(), u"dinterface(157) : Exception DNullPointerException(0x5000080)\r\n");
}

TEST(DExceptionBaseTest, FormattedMessage) {
  DebugCapture debug;
  const char16_t* nullText = nullptr;
  struct Case {
    DExceptionBase exception;
    const char16_t* expected;
  };
  // A null or absent %s prints NULL, and an absent %d prints 0. %x prints the bits unsigned, so -1
  // gives ffffffff, and %c keeps the low 16 bits, so 0x10041 gives A. An unknown directive such as
  // %q, or a trailing %, prints nothing.
  const Case cases[] = {
      {{code::IO, u"open %s failed", nullText}, u"open NULL failed"},
      {{code::IO, u"name %s.", u"sms"}, u"name sms."},
      {{code::IO, u"100%% sure"}, u"100% sure"},
      {{code::IO, u"a%qb"}, u"ab"},
      {{code::IO, u"end %"}, u"end "},
      {{code::IO, u"%d/%d", -42, 7}, u"-42/7"},
      {{code::IO, u"error code %xh", -1}, u"error code ffffffffh"},
      {{code::IO, u"%x", 0}, u"0"},
      {{code::IO, u"[%c]", 0x10041}, u"[A]"},
      {{code::IO, u"missing %d and %s"}, u"missing 0 and NULL"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::u16string(c.exception.message), c.expected);
  EXPECT_EQ(debug.text(), u"");  // the formatted form writes no debug line
}

TEST(DExceptionBaseTest, LongMessageIsCutAt123Units) {
  // The text stops after 123 units and is zero-terminated at index 123, so none of the later tail
  // argument is kept.
  std::u16string longText(300, u'x');
  DExceptionBase e(code::IO, u"%s%s", longText.c_str(), u"tail");
  EXPECT_EQ(std::u16string(e.message), std::u16string(123, u'x'));
  EXPECT_EQ(e.message[123], u'\0');
}

TEST(DExceptionBaseTest, ClassNamesOfCodes) {
  EXPECT_EQ(std::u16string(exceptionClassName(code::EOF_)), u"DEOFException");
  EXPECT_EQ(std::u16string(exceptionClassName(code::InvalidRecordID)), u"DInvalidRecordIDException");
  EXPECT_EQ(std::u16string(exceptionClassName(code::Any)), u"DExceptionBase");
}

}  // namespace
