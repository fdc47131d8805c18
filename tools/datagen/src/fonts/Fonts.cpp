#include "Builders.h"

namespace datagen {

void buildFonts(const Paths&, DataSet&, Report&) {}

}  // namespace datagen
