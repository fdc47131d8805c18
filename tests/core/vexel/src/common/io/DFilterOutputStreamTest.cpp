/*
 * Tests that DFilterOutputStream forwards each write, flush and close to the stream it wraps.
 * RecordingStream logs the flush and close calls that reach it. With a null target every call does
 * nothing and throws nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/io/DByteArrayOutputStream.h"
#include "common/io/DFilterOutputStream.h"
#include "support/ByteArrays.h"

namespace {

using tqm::io::DByteArrayOutputStream;
using tqm::io::DFilterOutputStream;
using tqm::lang::DbyteArray;
using tqm::lang::DPtr;

// Records what reaches it, closes included.
class RecordingStream : public DByteArrayOutputStream {
 public:
  void flush() override { log += "flush;"; }
  void close() override { log += "close;"; }
  std::string log;
};

TEST(DFilterOutputStream, WithoutAStreamEverythingIsSwallowed) {
  DPtr<DFilterOutputStream> out = new DFilterOutputStream(nullptr);
  DPtr<DbyteArray> bytes = bytesOf("abc");
  out->write(bytes, 0, 3);
  out->write(bytes);
  out->write(1);
  out->flush();
  out->close();
  out->finalize();
  // The array passed by value is released after the call, so only the test's own reference
  // remains.
  EXPECT_EQ(bytes->getRefCount(), 1);  // the by-value array was released
}

TEST(DFilterOutputStream, ForwardsEverythingAndKeepsTheStreamAfterClose) {
  DPtr<RecordingStream> target = new RecordingStream();
  {
    DPtr<DFilterOutputStream> out = new DFilterOutputStream(target);
    out->write(bytesOf("abcd"), 1, 2);
    out->write(bytesOf("x"));
    out->write('y');
    out->flush();
    out->close();
    out->write('z');  // still reaches the wrapped stream
    // close is forwarded but keeps the target: the write after it still arrives, and the filter's
    // reference keeps the count at 2.
    EXPECT_EQ(target->getRefCount(), 2);
  }
  EXPECT_EQ(stringOf(target->toByteArray()), "bcxyz");
  // Destroying the filter drops its reference without calling close a second time.
  EXPECT_EQ(target->log, "flush;close;");  // destruction releases without closing
  EXPECT_EQ(target->getRefCount(), 1);
}

}  // namespace
