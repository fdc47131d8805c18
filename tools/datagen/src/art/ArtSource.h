// The readable art parameters in data/art: sections of key=value lines.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "DataSet.h"
#include "art/Paint.h"

namespace datagen::art {

struct Size {
  int w = 0;
  int h = 0;
};

// One "[section]" of a parameter file. A missing or malformed value is reported and reads as
// a harmless stand-in (1, 1x1, grey) so that every problem of a file is found in one run.
class ArtSection {
 public:
  ArtSection(std::string file, std::string name, Report* report)
      : file_(std::move(file)), name_(std::move(name)), report_(report) {}
  void set(const std::string& key, const std::string& value) { values_[key] = value; }
  const std::string& name() const { return name_; }
  int number(const std::string& key) const;
  Size size(const std::string& key) const;
  Rgb colour(const std::string& key) const;

 private:
  const std::string* find(const std::string& key) const;
  void fail(const std::string& key, const std::string& rule) const;
  std::string file_;
  std::string name_;
  Report* report_;
  std::map<std::string, std::string> values_;
};

// Sections by name, in file order of appearance kept by name.
using ArtSections = std::map<std::string, ArtSection>;

// Lines: "//" comments, "[name]" starts a section, "key=value"; blank lines are skipped.
ArtSections parseArtSource(const std::string& file, const std::string& text, Report& report);
ArtSections readArtSource(const std::filesystem::path& path, Report& report);

}  // namespace datagen::art
