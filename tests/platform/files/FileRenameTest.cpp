/*
 * Checks the platform's file renames against a scratch program folder. MoveFileW refuses to
 * overwrite an existing target or to move a missing source. DeleteAndRenameFile replaces an
 * existing destination with the temporary file. When the destination is absent, is a folder or is
 * null, it fails and leaves the temporary file where it was. The fixture builds backslashed
 * platform paths for these calls and checks the results through std::filesystem.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/TempProgramFolder.h"

namespace {

class FileRename : public ::testing::Test {
 protected:
  // Joins with a backslash, as the platform calls take. exists and the folder helpers take
  // forward-slash relative paths instead.
  std::u16string pathOf(const std::u16string& relative) const {
    return folder.platformPath() + u"\\" + relative;
  }
  bool exists(const std::string& relative) const {
    return std::filesystem::exists(folder.path() / relative);
  }

  TempProgramFolder folder;
};

TEST_F(FileRename, MoveNeverReplaces) {
  folder.writeFile("a.tmp", "new");
  folder.writeFile("b", "old");
  EXPECT_FALSE(MoveFileW(pathOf(u"a.tmp").c_str(), pathOf(u"b").c_str()));
  EXPECT_EQ(folder.readFile("b"), "old");

  EXPECT_TRUE(MoveFileW(pathOf(u"a.tmp").c_str(), pathOf(u"c").c_str()));
  EXPECT_FALSE(exists("a.tmp"));
  EXPECT_EQ(folder.readFile("c"), "new");
  EXPECT_FALSE(MoveFileW(pathOf(u"missing").c_str(), pathOf(u"d").c_str()));
}

TEST_F(FileRename, DeleteAndRenameNeedsTheDestination) {
  folder.writeFile("rms/CFG.tmp", "new");
  folder.writeFile("rms/CFG", "old");
  EXPECT_TRUE(DeleteAndRenameFile(pathOf(u"rms\\CFG").c_str(), pathOf(u"rms\\CFG.tmp").c_str()));
  EXPECT_EQ(folder.readFile("rms/CFG"), "new");
  EXPECT_FALSE(exists("rms/CFG.tmp"));

  folder.writeFile("rms/hs.tmp", "new");
  EXPECT_FALSE(DeleteAndRenameFile(pathOf(u"rms\\hs").c_str(), pathOf(u"rms\\hs.tmp").c_str()));
  EXPECT_TRUE(exists("rms/hs.tmp"));
  // A folder is never replaced.
  EXPECT_FALSE(DeleteAndRenameFile(pathOf(u"rms").c_str(), pathOf(u"rms\\hs.tmp").c_str()));
  EXPECT_FALSE(DeleteAndRenameFile(nullptr, pathOf(u"rms\\hs.tmp").c_str()));
}

}  // namespace
