#pragma once
// The archive the build wrote from the repository's data/, and the generator's validation of a
// data set that differs from it in a few entries: the entries a test does not break are taken
// from the build, not built again.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Builders.h"
#include "ZipEntries.h"
#include "art/KeyFringe.h"

// Read once per program.
inline const datagen::DataSet& builtData() {
  static const datagen::DataSet data = [] {
    datagen::DataSet entries;
    for (auto& [name, bytes] : readZipEntries(GAME_DATA)) entries.add(name, std::move(bytes));
    return entries;
  }();
  return data;
}

// An entry as built, as text; the test fails when the build lacks it.
inline std::string builtText(const std::string& name) {
  const datagen::Bytes* bytes = builtData().find(name);
  if (!bytes) ADD_FAILURE() << "the built data lacks " << name;
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Adds every built entry that `data` lacks, but those named in `leftOut`.
inline void completeWithBuiltData(datagen::DataSet& data, const std::set<std::string>& leftOut = {}) {
  for (const auto& [name, bytes] : builtData().entries())
    if (!leftOut.contains(name) && !data.find(name)) data.add(name, bytes);
}

// validate() as the generator runs it on `data` completed with every built entry it lacks, but
// those named in `leftOut`. The key fringe check takes each picture alone with its descriptor
// and the build passed it, so a picture whose image and descriptor are as built is left out of
// that check only: it is the most costly one, and a case changes few pictures if any.
// `report` holds what the stages found.
inline datagen::Report validateWithBuiltData(datagen::DataSet& data, const std::set<std::string>& leftOut = {},
                                             datagen::Report report = {}) {
  completeWithBuiltData(data, leftOut);
  datagen::checkAcrossStages(data, report);
  auto asBuilt = [&](const std::string& name) {
    const datagen::Bytes* mine = data.find(name);
    const datagen::Bytes* built = builtData().find(name);
    return mine && built ? *mine == *built : mine == built;
  };
  datagen::DataSet fringeChecked;
  for (const auto& [name, bytes] : data.entries())
    if (!name.ends_with(".png") || !asBuilt(name) || !asBuilt(name.substr(0, name.size() - 4) + ".txt"))
      fringeChecked.add(name, bytes);
  datagen::art::checkKeyFringes(fringeChecked, report);
  return report;
}
