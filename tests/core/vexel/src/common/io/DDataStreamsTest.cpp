/*
 * Tests DDataInputStream and DDataOutputStream, which wrap byte-array streams. The readers decode
 * big- and little-endian integers, signed and unsigned. readFully fills a range of the buffer or
 * throws. writeUTF writes string records as a two-byte big-endian length followed by modified
 * UTF-8 bytes, and readUTF reads them back. A value cut off by the end of data throws EOF_, and
 * malformed UTF-8 or an over-long string throws UTFDataFormat. Any other stream operation passes
 * through to the wrapped stream.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/io/DByteArrayInputStream.h"
#include "common/io/DByteArrayOutputStream.h"
#include "common/io/DDataInputStream.h"
#include "common/io/DDataOutputStream.h"
#include "support/ByteArrays.h"
#include "support/Thrown.h"

namespace {

using tqm::io::DByteArrayInputStream;
using tqm::io::DByteArrayOutputStream;
using tqm::io::DDataInputStream;
using tqm::io::DDataOutputStream;
using tqm::io::DInputStream;
using tqm::lang::DbyteArray;
using tqm::lang::DPtr;
using tqm::lang::DString;
namespace Code = tqm::lang::DExceptionCode;

// Wraps the given bytes in a data stream; the std::string may hold embedded zero bytes.
DPtr<DDataInputStream> dataOver(const std::string& bytes) {
  return new DDataInputStream(new DByteArrayInputStream(bytesOf(bytes)));
}

TEST(DDataInputStream, Readers) {
  // Each reader is widened to int64_t, so signed and unsigned results compare in one table: 80 00
  // 00 01 read as a big-endian int is -2147483647, FF FF read as a little-endian short is -1 but
  // 65535 unsigned, and readBoolean treats any nonzero byte, 0x02 included, as true.
  struct Case {
    std::string bytes;
    std::function<int64_t(DDataInputStream&)> reader;
    int64_t value;
  } cases[] = {
      {{"\x00\x00\x01\x02", 4}, &DDataInputStream::readInt, 258},
      {{"\x80\x00\x00\x01", 4}, &DDataInputStream::readInt, -2147483647},
      {{"\x02\x01\x00\x00", 4}, &DDataInputStream::readIntLE, 258},
      {"\xFF\xFF\xFF\xFF", &DDataInputStream::readIntLE, -1},
      {"\xFF\xFF\xFF\xFF", &DDataInputStream::readUnsignedIntLE, 0xFFFFFFFF},
      {"\xFF\xFF", &DDataInputStream::readShortLE, -1},
      {"\xFF\xFF", &DDataInputStream::readUnsignedShortLE, 65535},
      {"\x34\x12", &DDataInputStream::readUnsignedShortLE, 0x1234},
      {"\x12\x34", &DDataInputStream::readUnsignedShort, 0x1234},
      {"\xFF\xFE", &DDataInputStream::readUnsignedShort, 65534},
      {"\x80", &DDataInputStream::readByte, -128},
      {"\x7F", &DDataInputStream::readByte, 127},
      {{"\x00", 1}, &DDataInputStream::readBoolean, 0},
      {"\x02", &DDataInputStream::readBoolean, 1},
  };
  for (const Case& c : cases) {
    DPtr<DDataInputStream> in = dataOver(c.bytes);
    EXPECT_EQ(c.reader(*in), c.value) << testing::PrintToString(c.bytes);
    // Each reader must consume exactly its value's width, leaving nothing behind.
    EXPECT_EQ(in->available(), 0);
  }
}

TEST(DDataInputStream, EndOfDataInsideAValue) {
  DPtr<DDataInputStream> in = dataOver("\x01");
  EXPECT_EQ(thrownBy([&] { in->readUnsignedShort(); }).code, Code::EOF_);
  // The short read takes the one byte it finds before it fails, so the stream is at its end
  // afterwards.
  EXPECT_EQ(in->read(), -1);  // the byte that was there has been read

  in = dataOver("\x01\x02\x03");
  EXPECT_EQ(thrownBy([&] { in->readInt(); }).code, Code::EOF_);
  EXPECT_EQ(thrownBy([&] { dataOver("")->readByte(); }).code, Code::EOF_);
}

// A stream that keeps answering "nothing read" instead of -1.
class StalledStream : public DByteArrayInputStream {
 public:
  StalledStream() : DByteArrayInputStream(bytesOf("ab")) {}
  using DByteArrayInputStream::read;
  // It never returns -1 or any bytes, so readFully has to stop on the lack of progress; the test
  // expects EOF_ rather than an endless loop.
  int32_t read(DPtr<DbyteArray>, int32_t, int32_t) override { return 0; }
};

TEST(DDataInputStream, ReadFully) {
  DPtr<DbyteArray> buffer = new DbyteArray(6);
  DPtr<DDataInputStream> in = dataOver("abcd");
  // Fills indexes 1 to 3 with "abc" and leaves 'd', so a following request for two bytes finds
  // only one and throws EOF_.
  EXPECT_EQ(in->readFully(buffer, 1, 3), 3);
  EXPECT_EQ(stringOf(buffer), std::string("\0abc\0\0", 6));
  EXPECT_EQ(thrownBy([&] { in->readFully(buffer, 0, 2); }).code, Code::EOF_);
  EXPECT_EQ(in->readFully(buffer, 0, 0), 0);

  DPtr<DDataInputStream> stalled = new DDataInputStream(new StalledStream());
  EXPECT_EQ(thrownBy([&] { stalled->readFully(buffer, 0, 2); }).code, Code::EOF_);
}

TEST(DDataStreams, StringRecords) {
  struct Case {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"abc", {"\x00\x03" "abc", 5}},
      {std::u16string(1, u'\0'), {"\x00\x02\xC0\x80", 4}},
      {u"", {"\x00\x00", 2}},
      {u"\u00E9\u20AC", {"\x00\x05\xC3\xA9\xE2\x82\xAC", 7}},
  };
  // A zero character is written as C0 80 rather than as a zero byte, and é (two bytes) plus €
  // (three bytes) give a length of 5. The static readUTF reads the same records from a plain input
  // stream.
  for (const Case& c : cases) {
    DPtr<DByteArrayOutputStream> bytes = new DByteArrayOutputStream();
    DPtr<DDataOutputStream> out = new DDataOutputStream(bytes);
    out->writeUTF(new DString(c.text.data(), static_cast<int32_t>(c.text.size())));
    EXPECT_EQ(stringOf(bytes->toByteArray()), c.bytes);

    DPtr<DString> back = dataOver(c.bytes)->readUTF();
    EXPECT_EQ(back->view(), c.text);
    EXPECT_EQ(DDataInputStream::readUTF(new DByteArrayInputStream(bytesOf(c.bytes)))->view(),
              c.text);
  }
}

TEST(DDataStreams, BrokenStringRecords) {
  struct Case {
    std::string bytes;
    int32_t code;
  } cases[] = {
      {{"\x00\x02\xC3", 3}, Code::EOF_},  // cut short
      {{"\x00", 1}, Code::EOF_},
      {{"\x00\x01\x80", 3}, Code::UTFDataFormat},
      {{"\x00\x02\xE2\x82", 4}, Code::UTFDataFormat},
  };
  // A lone 0x80 has no lead byte, and E2 82 is a three-byte sequence cut short by a declared
  // length of 2, so both throw UTFDataFormat; a length with too few bytes behind it throws EOF_
  // instead.
  for (const Case& c : cases)
    EXPECT_EQ(thrownBy([&] { dataOver(c.bytes)->readUTF(); }).code, c.code)
        << testing::PrintToString(c.bytes);
}

TEST(DDataOutputStream, Writers) {
  DPtr<DByteArrayOutputStream> bytes = new DByteArrayOutputStream();
  DPtr<DDataOutputStream> out = new DDataOutputStream(bytes);
  out->writeInt(258);
  out->writeInt(-2);
  // write(int) keeps only the low eight bits, so 0x1FF becomes FF, while writeInt(-2) gives FF FF
  // FF FE.
  out->write(0x1FF);
  out->write(bytesOf("xyz"));
  out->write(bytesOf("12345"), 1, 2);
  EXPECT_EQ(stringOf(bytes->toByteArray()),
            std::string("\x00\x00\x01\x02\xFF\xFF\xFF\xFE\xFF" "xyz23", 14));
}

TEST(DDataOutputStream, OverlongStringWritesNothing) {
  DPtr<DByteArrayOutputStream> bytes = new DByteArrayOutputStream();
  DPtr<DDataOutputStream> out = new DDataOutputStream(bytes);
  // Each € is three bytes, so 21846 of them make 65538 bytes, too many for the two-byte length;
  // the write fails before anything, even the length, reaches the stream.
  std::u16string text(21846, u'\u20AC');  // 65538 bytes
  EXPECT_EQ(thrownBy([&] { out->writeUTF(new DString(text.data(), 21846)); }).code,
            Code::UTFDataFormat);
  EXPECT_EQ(bytes->size(), 0);
  std::u16string longest(21845, u'\u20AC');  // exactly 65535 bytes
  out->writeUTF(new DString(longest.data(), 21845));
  // 21845 × 3 = 65535 bytes of text plus the two-byte length makes 65537.
  EXPECT_EQ(bytes->size(), 65537);
}

TEST(DDataInputStream, PassesStreamOperationsOn) {
  DPtr<DByteArrayInputStream> inner = new DByteArrayInputStream(bytesOf("abcdef"));
  DPtr<DDataInputStream> in = new DDataInputStream(inner);
  EXPECT_EQ(in->getLength(), 6);
  EXPECT_EQ(in->getData(), inner->getData());
  EXPECT_EQ(in->skip(2), 2);
  EXPECT_EQ(in->getPosition(), 2);
  EXPECT_EQ(in->available(), 4);
  in->reset();
  EXPECT_EQ(in->read(), 'a');
  in->close();
  // close is passed on, and the closed inner stream reads as empty.
  EXPECT_EQ(inner->read(), -1);

  // The constructor accepts a null stream; the failure comes only when the stream is first used.
  DPtr<DDataInputStream> empty = new DDataInputStream(nullptr);
  EXPECT_EQ(thrownBy([&] { empty->read(); }), expectNullDereference());
}

}  // namespace
