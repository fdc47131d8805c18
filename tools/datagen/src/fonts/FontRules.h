// What a font strip must look like for the characters the texts use: a space that reads as a
// space and capitals that keep their marks.
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

#include "DataSet.h"
#include "fonts/FontMetrics.h"

namespace datagen {

// Reports under `entry` (the strip's metrics file): a word gap narrower than twice the widest
// letter gap, a marked capital whose marks do not stand clear above its letter, and one whose
// letter starts lower than the same capital without marks.
void checkFontRules(const FontMetrics& font, cairo_surface_t* strip, std::u32string_view used,
                    const std::string& entry, Report& report);

}  // namespace datagen
