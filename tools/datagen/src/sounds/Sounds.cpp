#include "Builders.h"

namespace datagen {

void buildSounds(const Paths&, DataSet&, Report&) {}

}  // namespace datagen
