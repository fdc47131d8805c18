#pragma once
// Archive entries mounted as the program's "game.dat" while the object lives. The graphics
// runtime and the program folder are made once per process: making them for every input would
// cost more than the loaders under test.
#include <string>
#include <utility>
#include <vector>

#include "common/io/D7zipInputStream.h"
#include "gamelib/GameLib.h"
#include "support/GraphicsScope.h"
#include "support/TempProgramFolder.h"
#include "support/ZipBuilder.h"

class MountedEntries {
 public:
  explicit MountedEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
    static GraphicsScope graphics;
    static TempProgramFolder folder;
    ZipBuilder zip;
    for (const auto& [name, bytes] : entries) zip.add({.name = name, .data = bytes, .method = 0});
    folder.writeFile("game.dat", zip.build());
    tqm::io::D7zipInputStream::openArchive(u"game.dat", u"");
    tqm::gamelib::GameLib::s_searchPath = nullptr;
  }
  ~MountedEntries() { tqm::io::D7zipInputStream::closeArchive(); }
  MountedEntries(const MountedEntries&) = delete;
  MountedEntries& operator=(const MountedEntries&) = delete;
};
