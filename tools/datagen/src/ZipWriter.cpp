#include "ZipWriter.h"

namespace datagen {

void writeZip(const DataSet&, const std::filesystem::path&) {}

}  // namespace datagen
