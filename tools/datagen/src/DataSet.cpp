/*
 * Stores the archive's entries under unique names and collects problems as lines of the form
 * "file: what: rule".
 */
#include "DataSet.h"

#include <stdexcept>

namespace datagen {

void Report::fail(const std::string& file, const std::string& what, const std::string& rule) {
  problems_.push_back(file + ": " + what + ": " + rule);
}

void DataSet::add(const std::string& name, Bytes bytes) {
  // emplace leaves the map unchanged and returns false when the name is already present, which
  // becomes the exception.
  if (!entries_.emplace(name, std::move(bytes)).second)
    throw std::logic_error("entry added twice: " + name);
}

const Bytes* DataSet::find(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace datagen
