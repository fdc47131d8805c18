#pragma once
// A fresh temporary folder that the program believes it lives in for the lifetime of the
// object: "app.fullpath", "rms", data files and "engine.ini" all resolve inside it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/module.h"

class TempProgramFolder {
 public:
  TempProgramFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "program-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
    platform::setProgramFolder(m_path.string());
  }
  ~TempProgramFolder() {
    platform::setProgramFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  const std::filesystem::path& path() const { return m_path; }

  // The folder as the platform spells it: "\tmp\program-abc123".
  std::u16string platformPath() const {
    std::u16string text;
    for (char c : m_path.string()) text += c == '/' ? u'\\' : static_cast<char16_t>(c);
    return text;
  }

  // Writes `bytes` to a file at `relative` ("/" separated), making its folders.
  void writeFile(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  std::string readFile(const std::string& relative) const {
    std::ifstream in(m_path / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path m_path;
};
