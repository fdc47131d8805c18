/*
 * Exercises the platform file streams over a temporary program folder. It covers how names map to
 * files inside the folder, the answers at end of file, skipping and positions, argument checks,
 * and which exception code each failure gives. thrownBy runs a call and hands back the code of
 * what it threw, so each check compares codes. Streams are opened by name alone through their
 * static open, relative to the folder the fixture provides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/io/DDataInputStream.h"
#include "support/ByteArrays.h"
#include "support/Narrow.h"
#include "support/TempProgramFolder.h"
#include "support/Thrown.h"
#include "win/io/DFileInputStream.h"
#include "win/io/DFileOutputStream.h"

namespace {

using tqm::io::DDataInputStream;
using tqm::io::DFileInputStream;
using tqm::io::DFileOutputStream;
using tqm::lang::DbyteArray;
using tqm::lang::DPtr;
using tqm::lang::DString;
namespace Code = tqm::lang::DExceptionCode;

// Makes a single read of up to 256 bytes and returns what came; the -1 at end of file gives an
// empty string.
std::string readAll(const DPtr<DFileInputStream>& in) {
  DPtr<DbyteArray> buffer = new DbyteArray(256);
  int32_t count = in->read(buffer);
  return count < 0 ? "" : stringOf(buffer).substr(0, count);
}

class DFileStreams : public ::testing::Test {
 protected:
  TempProgramFolder folder;
};

TEST_F(DFileStreams, NamesResolveInsideTheProgramFolder) {
  folder.writeFile("rms/CFG", "settings");
  folder.writeFile("data.txt", "data");
  struct Case {
    const char16_t* name;
    const char16_t* storedName;
    const char* contents;
  } cases[] = {
      {u"rms/CFG", u"rms\\CFG", "settings"},
      {u"\\data.txt", u"\\data.txt", "data"},
      {u"/data.txt", u"\\data.txt", "data"},
      {u"data.txt", u"data.txt", "data"},
      {u"RMS\\cfg", u"RMS\\cfg", "settings"},  // the platform's names ignore case
  };
  // Forward slashes are stored as backslashes and a leading separator is kept, yet every form
  // finds the same file in the folder.
  for (const Case& c : cases) {
    DPtr<DFileInputStream> in = DFileInputStream::open(c.name, false);
    EXPECT_EQ(in->getName()->view(), c.storedName);
    EXPECT_EQ(readAll(in), c.contents) << narrow(c.name);
  }
}

TEST_F(DFileStreams, MissingFiles) {
  EXPECT_EQ(thrownBy([] { DFileInputStream::open(u"missing", false); }).code, Code::IO);
  EXPECT_EQ(thrownBy([] { DFileInputStream::open(nullptr, false); }).code, Code::NullPointer);
  EXPECT_EQ(thrownBy([] { DFileOutputStream::open(nullptr); }).code, Code::NullPointer);
  EXPECT_EQ(thrownBy([] { DFileOutputStream::open(u"no/such/folder/file"); }).code, Code::IO);
  // A zero unit would cut the name short for the platform.
  DPtr<DString> cut = new DString(u"data.txt\0x", 10);
  // The file the cut name would reach exists, so the IO error comes from the zero unit and not
  // from a missing file.
  folder.writeFile("data.txt", "data");
  EXPECT_EQ(thrownBy([&] { DFileInputStream::open(cut, false); }).code, Code::IO);

  // With true, a missing file is created empty instead of failing.
  DPtr<DFileInputStream> created = DFileInputStream::open(u"made", true);
  EXPECT_EQ(created->available(), 0);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "made"));
}

TEST_F(DFileStreams, EndOfFile) {
  folder.writeFile("two", "ab");
  DPtr<DFileInputStream> in = DFileInputStream::open(u"two", false);
  DPtr<DbyteArray> buffer = new DbyteArray(10);
  EXPECT_EQ(in->read(), 'a');
  EXPECT_EQ(in->read(), 'b');
  EXPECT_EQ(thrownBy([&] { in->read(); }).code, Code::EOF_);  // never -1
  // Unlike the single-byte read, the array read reports the end with -1, and a zero length answers
  // 0 even there.
  EXPECT_EQ(in->read(buffer, 0, 10), -1);
  EXPECT_EQ(in->read(buffer, 0, 0), 0);
  int8_t plain[1];
  // The plain-pointer read keeps the same rule: 0 for a zero count, -1 for any other count at the
  // end.
  EXPECT_EQ(in->read(plain, 0), 0);
  EXPECT_EQ(in->read(plain, 1), -1);

  // Over a file, a data reader that runs out throws the same end of data.
  DPtr<DDataInputStream> data = new DDataInputStream(DFileInputStream::open(u"two", false));
  EXPECT_EQ(thrownBy([&] { data->readInt(); }).code, Code::EOF_);
}

TEST_F(DFileStreams, Positioning) {
  std::string bytes;
  // The file holds the 25 letters A to Y.
  for (char c = 'A'; c < 'A' + 25; ++c) bytes += c;
  folder.writeFile("25", bytes);
  DPtr<DFileInputStream> in = DFileInputStream::open(u"25", false);
  DPtr<DbyteArray> ten = new DbyteArray(10);
  EXPECT_EQ(in->read(ten), 10);
  // 25 bytes less the 10 already read leave 15.
  EXPECT_EQ(in->available(), 15);
  EXPECT_EQ(in->read(), 'K');  // available() left the position alone
  EXPECT_EQ(in->getPosition(), 11);
  // Skipping back 11 from position 11 returns to the start, and skip answers the full distance
  // asked.
  EXPECT_EQ(in->skip(-11), -11);
  EXPECT_EQ(in->read(), 'A');
  EXPECT_EQ(in->skip(100), 100);  // past the end is allowed
  EXPECT_EQ(in->getPosition(), 101);
  // From 101, a step of -200 would land at -99, so it fails instead of clamping.
  EXPECT_EQ(thrownBy([&] { in->skip(-200); }).code, Code::IO);
  in->reset();
  EXPECT_EQ(in->read(), 'A');
  // A file stream has no data in memory: getData is null and getLength is 0.
  EXPECT_EQ(in->getData(), nullptr);
  EXPECT_EQ(in->getLength(), 0);
}

TEST_F(DFileStreams, BadArrayArguments) {
  folder.writeFile("f", "abc");
  DPtr<DFileInputStream> in = DFileInputStream::open(u"f", false);
  DPtr<DbyteArray> buffer = new DbyteArray(4);
  EXPECT_EQ(thrownBy([&] { in->read(nullptr, 0, 1); }).code, Code::NullPointer);
  EXPECT_EQ(thrownBy([&] { in->read(buffer, 3, 2); }).code, Code::IndexOutOfBounds);
  EXPECT_EQ(thrownBy([&] { in->read(buffer, 0, -1); }).code, Code::IndexOutOfBounds);

  DPtr<DFileOutputStream> out = DFileOutputStream::open(u"g");
  // The output stream reports bad arguments as IO errors, not as null or index errors. With the
  // 4-byte buffer, offset 5 and the range 2 plus 3 both run past its end.
  for (auto action : {+[](DFileOutputStream& o, DPtr<DbyteArray>) { o.write(nullptr, 0, 1); },
                      +[](DFileOutputStream& o, DPtr<DbyteArray> b) { o.write(b, -1, 1); },
                      +[](DFileOutputStream& o, DPtr<DbyteArray> b) { o.write(b, 5, 0); },
                      +[](DFileOutputStream& o, DPtr<DbyteArray> b) { o.write(b, 2, 3); },
                      +[](DFileOutputStream& o, DPtr<DbyteArray> b) { o.write(b, 0, -1); }})
    EXPECT_EQ(thrownBy([&] { action(*out, buffer); }).code, Code::IO);
}

TEST_F(DFileStreams, OutputTruncatesAndWritesEverything) {
  folder.writeFile("out", "old contents");
  DPtr<DFileOutputStream> out = DFileOutputStream::open(u"out");
  // Opening for output empties the old file at once, before any write.
  EXPECT_EQ(folder.readFile("out"), "");
  out->write(bytesOf("hello "));
  out->write(bytesOf("xworldx"), 1, 5);
  // Only the low byte of the int is written: 0x121 gives 0x21, the '!' that ends the expected
  // text.
  out->write(0x121);
  out->flush();
  out->close();
  // Closing a second time throws nothing.
  out->close();
  EXPECT_EQ(folder.readFile("out"), "hello world!");
  EXPECT_EQ(thrownBy([&] { out->write('z'); }).code, Code::IO);  // closed
}

TEST_F(DFileStreams, FailedWritesThrow) {
  // /dev/full accepts the open but fails every write, so both write forms must turn that failure
  // into an IO error.
  std::filesystem::create_symlink("/dev/full", folder.path() / "full");
  DPtr<DFileOutputStream> out = DFileOutputStream::open(u"full");
  EXPECT_EQ(thrownBy([&] { out->write(bytesOf("data")); }).code, Code::IO);
  EXPECT_EQ(thrownBy([&] { out->write('x'); }).code, Code::IO);
}

TEST_F(DFileStreams, ReadAndWriteTheSameFile) {
  DPtr<DFileOutputStream> out = DFileOutputStream::open(u"shared");
  DPtr<DFileInputStream> in = DFileInputStream::open(u"shared", false);
  out->write(bytesOf("abc"));
  // The bytes reach the file without a flush or close, so a second stream on the same file reads
  // them back.
  EXPECT_EQ(readAll(in), "abc");
}

TEST_F(DFileStreams, DestructionClosesTheFile) {
  DPtr<DFileInputStream> in = DFileInputStream::open(u"x", true);
  auto openFiles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  // Counts this process's open descriptors before the only reference to the stream is given up.
  auto before = openFiles();
  in.release();
  EXPECT_EQ(openFiles(), before - 1);
}

}  // namespace
