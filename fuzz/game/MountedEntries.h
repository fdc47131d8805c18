#pragma once
// Archive entries mounted as the game's current archive while the object lives, read by the
// runtime's zip reader as the game reads a zip "game.dat". The archive is loaded from memory:
// writing it to a file and probing it for 7z first, as a launch does, cost more per input than
// the loaders under test, and the file and 7z paths have a fuzz target of their own. The
// graphics runtime and the program folder are made once per process.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/io/D7zipInputStream.h"
#include "common/io/DByteArrayInputStream.h"
#include "common/io/DZipArchive.h"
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
    const std::string built = zip.build();
    tqm::lang::DPtr<tqm::lang::DbyteArray> array =
        new tqm::lang::DbyteArray(static_cast<int32_t>(built.size()));
    std::copy(built.begin(), built.end(), array->data);
    tqm::lang::DPtr<tqm::io::DArchive> archive = new tqm::io::DZipArchive();
    archive->load(new tqm::io::DByteArrayInputStream(array), u"");
    tqm::io::D7zipInputStream::setCurrentArchive(archive);
    tqm::gamelib::GameLib::s_searchPath = nullptr;
  }
  ~MountedEntries() { tqm::io::D7zipInputStream::closeArchive(); }
  MountedEntries(const MountedEntries&) = delete;
  MountedEntries& operator=(const MountedEntries&) = delete;
};
