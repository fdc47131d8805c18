#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DataCopy.h"
#include "ZipWriter.h"

namespace {

std::string fileBytes(const std::filesystem::path& file) {
  std::stringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

TEST(ZipWriter, EntriesReadBackDeflatedInNameOrder) {
  DataCopy folder;
  datagen::DataSet data;
  data.add("b/two.txt", datagen::Bytes(5000, 'x'));
  data.add("a.dat", {1, 2, 3});
  data.add("empty", {});
  const auto file = folder.root() / "out.zip";
  datagen::writeZip(data, file);

  archive* a = archive_read_new();
  archive_read_support_format_zip(a);
  ASSERT_EQ(archive_read_open_filename(a, file.c_str(), 4096), ARCHIVE_OK);
  archive_entry* entry;
  std::vector<std::string> names;
  while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
    names.push_back(archive_entry_pathname(entry));
    std::string bytes(static_cast<std::size_t>(archive_entry_size(entry)), '\0');
    if (!bytes.empty()) {
      ASSERT_EQ(archive_read_data(a, bytes.data(), bytes.size()), static_cast<la_ssize_t>(bytes.size()));
    }
    const auto* expected = data.find(names.back());
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(bytes, std::string(expected->begin(), expected->end()));
  }
  archive_read_free(a);
  EXPECT_EQ(names, (std::vector<std::string>{"a.dat", "b/two.txt", "empty"}));
  EXPECT_LT(fileBytes(file).size(), 1000u);  // deflated, not stored
}

// The time zone only changes local-time fields, which the writer must not let vary.
TEST(ZipWriter, SameEntriesGiveSameBytesInAnyTimeZone) {
  DataCopy folder;
  datagen::DataSet data;
  data.add("x", {7});
  const char* zone = std::getenv("TZ");
  const std::string saved = zone ? zone : "";
  setenv("TZ", "Pacific/Kiritimati", 1);
  datagen::writeZip(data, folder.root() / "one.zip");
  setenv("TZ", "America/Anchorage", 1);
  datagen::writeZip(data, folder.root() / "two.zip");
  zone ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
  EXPECT_EQ(fileBytes(folder.root() / "one.zip"), fileBytes(folder.root() / "two.zip"));
}

// The generator run twice on the same sources writes the same archive.
TEST(Generator, TwoRunsGiveIdenticalArchives) {
  DataCopy folder;
  for (const char* name : {"one.dat", "two.dat"}) {
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + DATAGEN_PROGRAM + "\" \"" +
                                DATAGEN_DATA + "\" \"" + (folder.root() / name).string() + "\" \"" +
                                (folder.root() / "previews").string() + "\" 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  const std::string one = fileBytes(folder.root() / "one.dat");
  EXPECT_GT(one.size(), 1000u);
  EXPECT_EQ(one, fileBytes(folder.root() / "two.dat"));
}

}  // namespace
