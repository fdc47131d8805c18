#pragma once
// A fresh temporary folder that the program believes it lives in for the lifetime of the
// object: "app.fullpath", "rms", data files and "engine.ini" all resolve inside it.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/module.h"

class TempProgramFolder {
 public:
  TempProgramFolder() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    removeFoldersOfEndedProcesses(temp);
    std::string pattern = (temp / ("program-" + std::to_string(getpid()) + "-XXXXXX")).string();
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
  // A test process that is killed (a time limit, a crash) cannot remove its folders: the next
  // one does, by the creator's process id in their names.
  static void removeFoldersOfEndedProcesses(const std::filesystem::path& temp) {
    std::error_code error;
    std::vector<std::filesystem::path> ended;
    for (const auto& entry : std::filesystem::directory_iterator(temp, error)) {
      int pid = 0;
      char rest = 0;
      const std::string name = entry.path().filename().string();
      if (std::sscanf(name.c_str(), "program-%d-%c", &pid, &rest) == 2 && pid > 0 &&
          kill(pid, 0) != 0 && errno == ESRCH)
        ended.push_back(entry.path());
    }
    for (const auto& folder : ended) std::filesystem::remove_all(folder, error);
  }

  std::filesystem::path m_path;
};
