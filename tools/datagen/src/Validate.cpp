#include "Builders.h"

namespace datagen {

void validate(const DataSet&, Report&) {}

}  // namespace datagen
