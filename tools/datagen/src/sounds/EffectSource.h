// Effects and jingles as text: one [sound] section (rate, bits, peak, fade) and the [voice]
// sections that play together in it.
#pragma once

#include <string>

#include "DataSet.h"

namespace datagen {

// The WAV file; problems are recorded against `file`.
Bytes readEffect(const std::string& text, const std::string& file, Report& report);

}  // namespace datagen
