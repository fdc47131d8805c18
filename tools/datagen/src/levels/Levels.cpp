#include "Builders.h"

namespace datagen {

void buildLevels(const Paths&, DataSet&, Report&) {}

}  // namespace datagen
