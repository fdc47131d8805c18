#pragma once
// A private copy of the repository's data/ folder, so a test can break one source and run the
// generator's stage on it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "BuiltData.h"

class DataCopy {
 public:
  using Stage = void (*)(const datagen::Paths&, datagen::DataSet&, datagen::Report&);

  DataCopy() {
    std::string pattern = (std::filesystem::temp_directory_path() / "datagen-XXXXXX").string();
    m_root = mkdtemp(pattern.data());
    std::filesystem::copy(DATAGEN_DATA, m_root / "data", std::filesystem::copy_options::recursive);
  }
  ~DataCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  DataCopy(const DataCopy&) = delete;
  DataCopy& operator=(const DataCopy&) = delete;

  // Replaces the first occurrence of `find` in data/<file>; the test fails when it is absent.
  void replace(const std::string& file, const std::string& find, const std::string& with) const {
    const auto path = m_root / "data" / file;
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    std::string content = text.str();
    const auto at = content.find(find);
    ASSERT_NE(at, std::string::npos) << file << " lacks " << find;
    content.replace(at, find.size(), with);
    std::ofstream(path, std::ios::binary) << content;
  }

  datagen::Paths paths() const { return {m_root / "data", m_root / "previews"}; }
  std::filesystem::path root() const { return m_root; }

  // The generator's run on this copy when only `stage`'s sources differ from the repository's:
  // the stage runs on the copy, every other entry is the one the build wrote, then the cross
  // checks. Running only the stage under test keeps each broken-source case quick.
  datagen::Report buildStage(Stage stage, datagen::DataSet& out) const {
    datagen::Report report;
    stage(paths(), out, report);
    return validateWithBuiltData(out, stageEntries(stage), std::move(report));
  }

 private:
  // The names a stage writes from the repository's sources.
  static const std::set<std::string>& stageEntries(Stage stage) {
    static std::map<Stage, std::set<std::string>> names;
    if (!names.contains(stage)) {
      datagen::DataSet out;
      datagen::Report ignored;
      stage({DATAGEN_DATA, {}}, out, ignored);
      for (const auto& [name, bytes] : out.entries()) names[stage].insert(name);
    }
    return names[stage];
  }

  std::filesystem::path m_root;
};
