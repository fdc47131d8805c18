#pragma once
// A private copy of the repository's data/ folder, so a test can break one source and run the
// generator's stages on it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Builders.h"

class DataCopy {
 public:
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

  // Every stage and the cross checks, as the generator runs them.
  datagen::Report build(datagen::DataSet& out) const {
    datagen::Report report;
    datagen::buildTexts(paths(), out, report);
    datagen::buildLevels(paths(), out, report);
    datagen::buildImages(paths(), out, report);
    datagen::buildFonts(paths(), out, report);
    datagen::buildSounds(paths(), out, report);
    datagen::validate(out, report);
    return report;
  }

 private:
  std::filesystem::path m_root;
};
