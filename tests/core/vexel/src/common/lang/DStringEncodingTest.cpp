#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "common/lang/DString.h"
#include "support/Thrown.h"

using namespace tqm::lang;
namespace code = DExceptionCode;

namespace string_encoding_test {

using Bytes = std::vector<uint8_t>;

DPtr<DbyteArray> arrayOf(const Bytes& bytes) {
  DPtr<DbyteArray> array = new DbyteArray(static_cast<int32_t>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) array->data[i] = static_cast<int8_t>(bytes[i]);
  return array;
}

Bytes bytesOf(const DPtr<DbyteArray>& array) {
  return Bytes(array->data, array->data + array->length);
}

DPtr<DString> stringOf(std::u16string_view units) {
  return new DString(units.data(), static_cast<int32_t>(units.size()));
}

TEST(DStringEncodingTest, ModifiedUtf8BothWays) {
  struct Case {
    std::u16string text;
    Bytes bytes;
  };
  const Case cases[] = {
      {u"", {}},
      {u"Az~", {'A', 'z', '~'}},
      {std::u16string(1, u'\0'), {0xC0, 0x80}},
      {u"\x7F\x80", {0x7F, 0xC2, 0x80}},
      {u"\x07FF\x0800", {0xDF, 0xBF, 0xE0, 0xA0, 0x80}},
      {u"\x20AC", {0xE2, 0x82, 0xAC}},
      {u"\xFFFF", {0xEF, 0xBF, 0xBF}},
      // A surrogate pair is two units of three bytes each, never one four-byte sequence.
      {u"\xD83D\xDE00", {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}},
      {std::u16string(u"a\0b", 3), {'a', 0xC0, 0x80, 'b'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bytesOf(stringOf(c.text)->toUTF8()), c.bytes);
    EXPECT_EQ(std::u16string(DString::fromUTF8(arrayOf(c.bytes))->view()), c.text);
  }
}

TEST(DStringEncodingTest, DecodingAcceptsOverlongForms) {
  EXPECT_EQ(std::u16string(DString::fromUTF8(arrayOf({0xE0, 0x81, 0x81}))->view()), u"A");
  EXPECT_EQ(std::u16string(DString::fromUTF8(arrayOf({0xC1, 0x81}))->view()), u"A");
}

TEST(DStringEncodingTest, MalformedInputThrows) {
  struct Case {
    Bytes bytes;
    int32_t line;
  };
  const Case cases[] = {
      {{0xC3}, 219},             // two-byte lead at the end
      {{'a', 0xC3, 'b'}, 222},   // second byte not a continuation
      {{0xE2, 0x82}, 229},       // three-byte lead without room
      {{0xE2, 0x82, 'x'}, 233},  // third byte not a continuation
      {{0xE2, 'x', 0x80}, 233},  // second byte not a continuation
      {{0x80}, 240},             // stray continuation byte
      {{'a', 0xBF}, 240},
      {{0xF0, 0x9F, 0x98, 0x80}, 240},  // four-byte sequences are not part of the format
  };
  for (const Case& c : cases) {
    EXPECT_EQ(thrownBy([&] { DString::fromUTF8(arrayOf(c.bytes)); }),
              expectThrown(code::UTFDataFormat, kStringSource, c.line))
        << c.line;
  }
  EXPECT_EQ(thrownBy([] { DString::fromUTF8(nullptr); }), expectNullDereference());
}

TEST(DStringEncodingTest, UrlEncoding) {
  DPtr<DString> text = u"a z~-_.!*'()/%\xE9";
  EXPECT_EQ(std::u16string(text->urlEncode(0)->view()), u"a%20z~-_.!*'()%2F%25%C3%A9");
  EXPECT_EQ(std::u16string(DPtr<DString>(u"")->urlEncode(0)->view()), u"");
  EXPECT_EQ(std::u16string(text->urlEncode(7)->view()), u"");
}

// The multibyte encoding is UTF-8 whatever the process locale; pairs join into one character.
TEST(DStringEncodingTest, MultibyteBytesAreUtf8) {
  DPtr<DString> ascii = u"GET /";
  EXPECT_EQ(bytesOf(ascii->getBytes(false)), (Bytes{'G', 'E', 'T', ' ', '/'}));
  EXPECT_EQ(bytesOf(ascii->getBytes(true)), (Bytes{'G', 'E', 'T', ' ', '/', 0}));
  EXPECT_EQ(std::u16string(ascii->urlEncode(1)->view()), u"GET%20%2F");

  DPtr<DString> accented = u"caf\xE9 \xD83D\xDE00";
  EXPECT_EQ(bytesOf(accented->getBytes(false)),
            (Bytes{'c', 'a', 'f', 0xC3, 0xA9, ' ', 0xF0, 0x9F, 0x98, 0x80}));
  EXPECT_EQ(std::u16string(DPtr<DString>(u"\xE9")->urlEncode(1)->view()), u"%C3%A9");

  // An unpaired surrogate fails the whole conversion, which gives no bytes.
  DPtr<DString> broken = u"a\xD800" u"b";
  EXPECT_EQ(bytesOf(broken->getBytes(false)), Bytes{});
  EXPECT_EQ(bytesOf(broken->getBytes(true)), Bytes{0});
}

}  // namespace string_encoding_test
