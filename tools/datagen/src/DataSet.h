// The archive being built and the problems found while building it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace datagen {

using Bytes = std::vector<std::uint8_t>;

// Where the readable sources are read from and where the preview sheets go.
struct Paths {
  std::filesystem::path data;      // the repository's data/ folder
  std::filesystem::path previews;  // written outside the archive, one PNG per pack and family
};

// Every rule broken by the sources; the generator fails when any is recorded.
class Report {
 public:
  // file: the source or archive entry; what: the key, frame, grid or sound; rule: what is wrong.
  void fail(const std::string& file, const std::string& what, const std::string& rule);
  bool ok() const { return problems_.empty(); }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

// The archive's entries by exact name (no leading "/"), kept sorted so the archive is reproducible.
class DataSet {
 public:
  // A name added twice is a fault in the generator: it throws std::logic_error.
  void add(const std::string& name, Bytes bytes);
  const Bytes* find(const std::string& name) const;
  const std::map<std::string, Bytes>& entries() const { return entries_; }

 private:
  std::map<std::string, Bytes> entries_;
};

}  // namespace datagen
