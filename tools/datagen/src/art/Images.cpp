#include "Builders.h"

namespace datagen {

void buildImages(const Paths&, DataSet&, Report&) {}

}  // namespace datagen
