/*
 * Checks the zip writer and the generator against libarchive's own reading of their output. It
 * covers entry names, bytes and order, compression, and byte-identical archives across time zones
 * and across separate runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DataCopy.h"
#include "ZipEntries.h"
#include "ZipWriter.h"

namespace {

// Reads a whole file as raw bytes into a string, so two archives can be compared byte for byte.
std::string fileBytes(const std::filesystem::path& file) {
  std::stringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

TEST(ZipWriter, EntriesReadBackDeflatedInNameOrder) {
  DataCopy folder;
  datagen::DataSet data;
  // Entries are added out of name order, with a nested name, a long run of one byte and an empty
  // entry, so sorting, compression and the zero-length path are all exercised.
  data.add("b/two.txt", datagen::Bytes(5000, 'x'));
  data.add("a.dat", {1, 2, 3});
  data.add("empty", {});
  const auto file = folder.root() / "out.zip";
  datagen::writeZip(data, file);

  std::vector<std::string> names;
  for (const auto& [name, bytes] : readZipEntries(file)) {
    names.push_back(name);
    const auto* expected = data.find(name);
    ASSERT_NE(expected, nullptr) << name;
    EXPECT_EQ(bytes, *expected) << name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a.dat", "b/two.txt", "empty"}));
  // 5000 repeated bytes compress to far less than 1000, so the archive only stays under this bound
  // when its entries are deflated.
  EXPECT_LT(fileBytes(file).size(), 1000u);  // deflated, not stored
}

// The time zone only changes local-time fields, which the writer must not let vary.
TEST(ZipWriter, SameEntriesGiveSameBytesInAnyTimeZone) {
  DataCopy folder;
  datagen::DataSet data;
  data.add("x", {7});
  const char* zone = std::getenv("TZ");
  const std::string saved = zone ? zone : "";
  // Each call starts in a different zone, so writeZip itself must override the zone or the DOS
  // time fields of the two files would differ.
  setenv("TZ", "Pacific/Kiritimati", 1);
  datagen::writeZip(data, folder.root() / "one.zip");
  setenv("TZ", "America/Anchorage", 1);
  datagen::writeZip(data, folder.root() / "two.zip");
  // Puts back the caller's TZ, or removes it when it was unset, since writeZip leaves TZ changed
  // and later tests share the process environment.
  zone ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
  EXPECT_EQ(fileBytes(folder.root() / "one.zip"), fileBytes(folder.root() / "two.zip"));
}

// The build's run (in UTC) and another run in another time zone write the same archive.
TEST(Generator, TwoRunsGiveIdenticalArchives) {
  DataCopy folder;
  // Runs the generator as a separate process under a non-UTC zone, writing to a scratch folder.
  // Leak reports are off and stderr is dropped so only the exit status counts; its archive is then
  // compared with the one the build made.
  const std::string command = std::string("TZ=Asia/Kathmandu ASAN_OPTIONS=detect_leaks=0 \"") + DATAGEN_PROGRAM +
                              "\" \"" + DATAGEN_DATA + "\" \"" + (folder.root() / "again.dat").string() + "\" \"" +
                              (folder.root() / "previews").string() + "\" 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string built = fileBytes(GAME_DATA);
  EXPECT_GT(built.size(), 1000u);
  EXPECT_EQ(built, fileBytes(folder.root() / "again.dat"));
}

}  // namespace
