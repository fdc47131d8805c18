/*
 * Checks the platform's file calls against a fresh temporary program folder for each test:
 * creation dispositions, reading, writing and seeking, names that ignore case, folders, which
 * special files open, and a failed write. The calls get platform paths built with backslashes,
 * while results are checked on the host file system through folder.path() and folder.readFile.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/TempProgramFolder.h"

namespace {

class FileCalls : public ::testing::Test {
 protected:
  std::u16string pathOf(const std::u16string& relative) const {
    return folder.platformPath() + u"\\" + relative;
  }
  HANDLE open(const std::u16string& relative, DWORD access, DWORD creation) const {
    return CreateFileW(pathOf(relative).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  // One ReadFile of at most 64 bytes, cut to the count read, so a read at the end gives an empty
  // string; a failed read is recorded as a test failure and still returns.
  std::string readAll(HANDLE file) const {
    std::string bytes(64, '\0');
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, bytes.data(), 64, &read, nullptr));
    bytes.resize(read);
    return bytes;
  }

  TempProgramFolder folder;
};

TEST_F(FileCalls, CreationDispositions) {
  folder.writeFile("old.txt", "previous");
  struct Case {
    const char16_t* name;
    DWORD access;
    DWORD creation;
    bool opens;
    const char* contentsAfter;  // null: the file does not exist afterwards
  } cases[] = {
      {u"missing.txt", GENERIC_READ, OPEN_EXISTING, false, nullptr},
      {u"old.txt", GENERIC_READ, OPEN_EXISTING, true, "previous"},
      {u"new1.txt", GENERIC_READ, OPEN_ALWAYS, true, ""},
      {u"old.txt", GENERIC_READ, OPEN_ALWAYS, true, "previous"},
      {u"old.txt", GENERIC_READ, CREATE_NEW, false, "previous"},
      {u"new2.txt", GENERIC_WRITE, CREATE_ALWAYS, true, ""},
      {u"old.txt", GENERIC_WRITE, CREATE_ALWAYS, true, ""},
  };
  // The cases run in order against one folder, so old.txt keeps "previous" until the last case's
  // CREATE_ALWAYS empties it.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    HANDLE file = open(c.name, c.access, c.creation);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    if (file != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(file));
    }
    std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    // Existence is checked on the host: a failed OPEN_EXISTING leaves no missing.txt behind, and a
    // failed CREATE_NEW leaves old.txt as it was.
    EXPECT_EQ(std::filesystem::exists(folder.path() / name), c.contentsAfter != nullptr);
    if (c.contentsAfter) {
      EXPECT_EQ(folder.readFile(name), c.contentsAfter);
    }
  }
}

TEST_F(FileCalls, WriteReadAndPosition) {
  HANDLE out = open(u"data.bin", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(out, "0123456789", 10, &written, nullptr));
  EXPECT_EQ(written, 10u);
  EXPECT_TRUE(FlushFileBuffers(out));
  CloseHandle(out);

  HANDLE in = open(u"data.bin", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  // SetFilePointer returns the new position: the end of the 10 bytes is 10 and four back from
  // there is 6, so the read gives the last four bytes.
  EXPECT_EQ(SetFilePointer(in, 0, nullptr, FILE_END), 10u);
  EXPECT_EQ(SetFilePointer(in, -4, nullptr, FILE_CURRENT), 6u);
  EXPECT_EQ(readAll(in), "6789");
  EXPECT_EQ(readAll(in), "");  // the end reads as success with nothing

  // Before the start fails and leaves the position alone; past the end is allowed.
  EXPECT_EQ(SetFilePointer(in, 2, nullptr, FILE_BEGIN), 2u);
  // 2 − 3 would be −1, which is before the start.
  EXPECT_EQ(SetFilePointer(in, -3, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(SetFilePointer(in, 0, nullptr, FILE_CURRENT), 2u);
  EXPECT_EQ(SetFilePointer(in, 100, nullptr, FILE_BEGIN), 100u);
  EXPECT_EQ(readAll(in), "");

  EXPECT_FALSE(FlushFileBuffers(in));  // opened for reading only
  EXPECT_TRUE(CloseHandle(in));
  EXPECT_FALSE(CloseHandle(in));
  DWORD read = 1;
  char byte;
  // A closed handle fails the read and still zeroes the count, which starts at 1 to show this.
  EXPECT_FALSE(ReadFile(in, &byte, 1, &read, nullptr));
  EXPECT_EQ(read, 0u);
}

TEST_F(FileCalls, NamesIgnoreCase) {
  folder.writeFile("Data/Level.TXT", "level");
  HANDLE in = open(u"DATA\\level.txt", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  EXPECT_EQ(readAll(in), "level");
  CloseHandle(in);
  // Forward slashes in the platform path are accepted too, after the backslash that pathOf adds.
  EXPECT_EQ(GetFileAttributesW(pathOf(u"data/LEVEL.txt").c_str()), FILE_ATTRIBUTE_NORMAL);

  // A new file goes into the existing folder of another case; an existing one is reused.
  HANDLE out = open(u"data\\New.bin", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  CloseHandle(out);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "Data" / "New.bin"));
  // CREATE_ALWAYS on a name that differs only in case empties the existing Data/Level.TXT rather
  // than making a second file, as the two checks after it confirm.
  out = open(u"DATA\\level.TXT", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  CloseHandle(out);
  EXPECT_EQ(folder.readFile("Data/Level.TXT"), "");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Data" / "level.TXT"));
}

TEST_F(FileCalls, Folders) {
  EXPECT_EQ(GetFileAttributesW(pathOf(u"rms").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(CreateDirectoryW(pathOf(u"rms").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryW(pathOf(u"RMS").c_str(), nullptr));  // exists, in another case
  EXPECT_EQ(GetFileAttributesW(pathOf(u"Rms").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // A folder does not open as a file.
  EXPECT_EQ(open(u"rms", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  // Missing parent folders are not created.
  EXPECT_FALSE(CreateDirectoryW(pathOf(u"no\\such\\parent").c_str(), nullptr));
}

// A pipe would hold the open until a writer comes, or every read until data does: for reading
// only plain files open, and nothing waits (an alarm ends the test if something does).
TEST_F(FileCalls, ReadingTakesPlainFilesOnlyAndNoOpenWaits) {
  ASSERT_EQ(mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", folder.path() / "device");
  folder.writeFile("plain", "data");
  std::filesystem::create_symlink(folder.path() / "plain", folder.path() / "link");
  struct Case {
    const char16_t* name;
    DWORD access;
    bool opens;
  } const cases[] = {
      {u"pipe", GENERIC_READ, false},
      {u"pipe", GENERIC_READ | GENERIC_WRITE, false},
      {u"pipe", GENERIC_WRITE, false},  // nobody reads it
      {u"device", GENERIC_READ, false},
      {u"device", GENERIC_WRITE, true},
      {u"link", GENERIC_READ, true},
  };
  // If an open or read blocks, the default action of SIGALRM ends the process after ten seconds;
  // alarm(0) afterwards cancels it so that it cannot fire in a later test.
  alarm(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) +
                 ", access " + std::to_string(c.access));
    HANDLE file = open(c.name, c.access, OPEN_EXISTING);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    // Only the link is expected to open for reading, and it reads the plain file's contents
    // through the symlink.
    if (file != INVALID_HANDLE_VALUE && (c.access & GENERIC_READ)) {
      EXPECT_EQ(readAll(file), "data");
    }
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  alarm(0);
}

TEST_F(FileCalls, FailedWriteIsReported) {
  // /dev/full accepts the open but fails every write for lack of space; CREATE_ALWAYS through the
  // symlink still opens the device.
  std::filesystem::create_symlink("/dev/full", folder.path() / "full");
  HANDLE out = open(u"full", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 7;
  EXPECT_FALSE(WriteFile(out, "abc", 3, &written, nullptr));
  // The count is zeroed on failure; it starts at 7 to show this.
  EXPECT_EQ(written, 0u);
  CloseHandle(out);
}

}  // namespace
