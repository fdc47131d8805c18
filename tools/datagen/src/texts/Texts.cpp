#include "Builders.h"

namespace datagen {

void buildTexts(const Paths&, DataSet&, Report&) {}

}  // namespace datagen
