/*
 * Tests the in-memory byte streams and the base input stream's array reads. DByteArrayInputStream
 * reads over a shared DbyteArray and follows the Java conventions: -1 at the end of data, 0 for a
 * zero-length request even at the end, and bad arguments throw before anything is consumed.
 * CountingStream supplies only single-byte read(), so DInputStream's array reads have to be built
 * from it. DByteArrayOutputStream grows 64 bytes beyond what a write needs, keeps its capacity on
 * reset and starts a new buffer after close. Its toString decodes a writeUTF record from the start
 * of the buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/io/DByteArrayInputStream.h"
#include "common/io/DByteArrayOutputStream.h"
#include "common/io/DDataOutputStream.h"
#include "support/ByteArrays.h"
#include "support/Thrown.h"

namespace {

using tqm::io::DByteArrayInputStream;
using tqm::io::DByteArrayOutputStream;
using tqm::io::DDataOutputStream;
using tqm::io::DInputStream;
using tqm::lang::DbyteArray;
using tqm::lang::DPtr;
using tqm::lang::DString;
namespace Code = tqm::lang::DExceptionCode;

TEST(DByteArrayInputStream, Reads) {
  DPtr<DByteArrayInputStream> in = new DByteArrayInputStream(bytesOf("abc"));
  DPtr<DbyteArray> buffer = new DbyteArray(10);
  // Only three bytes are there, so a ten-byte request returns 3; the next request finds the end
  // and returns -1.
  EXPECT_EQ(in->read(buffer, 0, 10), 3);
  EXPECT_EQ(in->read(buffer, 0, 10), -1);
  EXPECT_EQ(in->read(buffer, 0, 0), 0);  // even at the end
  EXPECT_EQ(in->read(), -1);
  in->reset();
  EXPECT_EQ(in->read(), 'a');
  // skip stops at the end: after 'a' two bytes remain, so skip(10) moves 2.
  EXPECT_EQ(in->skip(10), 2);
  EXPECT_EQ(in->available(), 0);
  in->reset();
  in->skip(1);
  // A negative skip moves back and returns the distance actually moved: from position 1, a request
  // for -5 stops at the start and returns -1.
  EXPECT_EQ(in->skip(-5), -1);  // back, at most to the start
  EXPECT_EQ(in->getPosition(), 0);
  int8_t plain[2];
  EXPECT_EQ(in->read(plain, 2), 2);
  EXPECT_EQ(plain[1], 'b');
  EXPECT_EQ(in->getName()->length(), 0);
}

TEST(DByteArrayInputStream, ReadsOfAnEmptyArray) {
  DPtr<DByteArrayInputStream> in = new DByteArrayInputStream(bytesOf(""));
  DPtr<DbyteArray> empty = new DbyteArray(0);
  EXPECT_EQ(in->read(empty, 0, 0), 0);
  EXPECT_EQ(in->read(empty), 0);
  EXPECT_EQ(in->read(), -1);
}

TEST(DByteArrayInputStream, BadArguments) {
  DPtr<DByteArrayInputStream> in = new DByteArrayInputStream(bytesOf("abc"));
  DPtr<DbyteArray> buffer = new DbyteArray(4);
  EXPECT_EQ(thrownBy([&] { in->read(nullptr, 0, 1); }).code, Code::NullPointer);
  EXPECT_EQ(thrownBy([&] { in->read(static_cast<int8_t*>(nullptr), 1); }).code,
            Code::NullPointer);
  EXPECT_EQ(thrownBy([&] { in->read(buffer, -1, 1); }).code, Code::IndexOutOfBounds);
  EXPECT_EQ(thrownBy([&] { in->read(buffer, 2, 3); }).code, Code::IndexOutOfBounds);
  EXPECT_EQ(thrownBy([&] { in->read(buffer, 0, -1); }).code, Code::IndexOutOfBounds);
  EXPECT_EQ(in->available(), 3);  // nothing was consumed
}

TEST(DByteArrayInputStream, ClosedStreamReadsAsEmpty) {
  DPtr<DbyteArray> bytes = bytesOf("abc");
  DPtr<DByteArrayInputStream> in = new DByteArrayInputStream(bytes);
  // The stream reads the array's own storage and holds one reference to the array, so the count is
  // 2 until close drops it to 1.
  EXPECT_EQ(in->getData(), bytes->data);
  EXPECT_EQ(bytes->getRefCount(), 2);
  in->close();
  EXPECT_EQ(bytes->getRefCount(), 1);
  // After close the stream behaves as an empty stream, with no data pointer and zero length.
  EXPECT_EQ(in->read(), -1);
  EXPECT_EQ(in->available(), 0);
  EXPECT_EQ(in->getData(), nullptr);
  EXPECT_EQ(in->getLength(), 0);
}

// A stream that supplies only read(): the array reads come from the base class.
class CountingStream : public DInputStream {
 public:
  explicit CountingStream(int32_t count) : m_left(count) {}
  int32_t available() override { return m_left; }
  // Counts down, so a stream of three yields 'c', 'b', 'a' and then -1.
  int32_t read() override { return m_left > 0 ? 'a' + --m_left : -1; }
  int64_t skip(int64_t) override { return 0; }
  int64_t getPosition() override { return 0; }
  int8_t* getData() override { return nullptr; }
  int32_t getLength() override { return 0; }
  DPtr<DString> getName() override { return u""; }
  using DInputStream::read;

 private:
  int32_t m_left;
};

TEST(DInputStream, ArrayReadsFromSingleBytes) {
  DPtr<CountingStream> in = new CountingStream(3);
  DPtr<DbyteArray> buffer = new DbyteArray(5);
  // The inherited array read calls read() until it returns -1: starting at offset 1 it stores 'c',
  // 'b', 'a' and stops, so indexes 0 and 4 stay zero.
  EXPECT_EQ(in->read(buffer, 1, 4), 3);
  EXPECT_EQ(stringOf(buffer), std::string("\0cba\0", 5));
  EXPECT_EQ(in->read(buffer), -1);
  EXPECT_EQ(in->read(buffer, 0, 0), 0);
  // An offset of 3 plus a length of 3 passes the array's end at 5.
  EXPECT_EQ(thrownBy([&] { in->read(buffer, 3, 3); }).code, Code::IndexOutOfBounds);
  EXPECT_EQ(thrownBy([&] { in->read(nullptr); }).code, Code::NullPointer);
}

TEST(DByteArrayOutputStream, GrowsSixtyFourBeyondTheNeed) {
  DPtr<DByteArrayOutputStream> out = new DByteArrayOutputStream();
  for (int i = 0; i < 64; ++i) out->write(i);
  // Sixty-four single writes fit in a capacity of 64; the 65th byte takes it to 128.
  EXPECT_EQ(out->capacity(), 64);
  out->write(64);
  EXPECT_EQ(out->capacity(), 128);
  EXPECT_EQ(out->toByteArray()->data[64], 64);

  DPtr<DByteArrayOutputStream> block = new DByteArrayOutputStream();
  block->write(new DbyteArray(100), 0, 100);
  // A 100-byte write into an empty stream gets a capacity of 164, which is the 100 needed plus 64.
  EXPECT_EQ(block->capacity(), 164);
  EXPECT_EQ(block->size(), 100);
}

TEST(DByteArrayOutputStream, ResetAndClose) {
  DPtr<DByteArrayOutputStream> out = new DByteArrayOutputStream();
  out->write(bytesOf(std::string(70, 'x')));
  int32_t capacity = out->capacity();
  // reset only sets the count back to zero and keeps the buffer, so the capacity stays the same.
  out->reset();
  EXPECT_EQ(out->capacity(), capacity);
  EXPECT_EQ(out->toByteArray()->length, 0);
  out->write('y');
  EXPECT_EQ(stringOf(out->toByteArray()), "y");

  out->close();
  EXPECT_EQ(out->toByteArray()->length, 0);
  out->write(bytesOf("after"));  // a new buffer is started
  EXPECT_EQ(stringOf(out->toByteArray()), "after");
}

TEST(DByteArrayOutputStream, BadArguments) {
  DPtr<DByteArrayOutputStream> out = new DByteArrayOutputStream();
  EXPECT_EQ(thrownBy([&] { out->write(nullptr, 0, 1); }).code, Code::NullPointer);
  // An offset of 1 plus a length of 2 passes the end of a two-byte array; the write throws before
  // it writes any byte, so the size stays 0.
  EXPECT_EQ(thrownBy([&] { out->write(bytesOf("ab"), 1, 2); }).code, Code::IndexOutOfBounds);
  EXPECT_EQ(out->size(), 0);
}

TEST(DByteArrayOutputStream, ToStringReadsAStringRecord) {
  DPtr<DByteArrayOutputStream> bytes = new DByteArrayOutputStream();
  DPtr<DDataOutputStream> out = new DDataOutputStream(bytes);
  out->writeUTF(u"record");
  out->writeInt(7);  // bytes after the record are not part of it
  // toString decodes the two-byte length and that many bytes; an empty buffer has no length to
  // read, so it throws EOF_.
  EXPECT_EQ(bytes->toString()->view(), u"record");
  EXPECT_EQ(thrownBy([] { DPtr<DByteArrayOutputStream>(new DByteArrayOutputStream())->toString(); })
                .code,
            Code::EOF_);
}

}  // namespace
