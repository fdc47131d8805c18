// Writes the data set as a deflated zip archive, byte-identical for identical entries.
#pragma once

#include <filesystem>

#include "DataSet.h"

namespace datagen {

void writeZip(const DataSet& data, const std::filesystem::path& file);

}  // namespace datagen
