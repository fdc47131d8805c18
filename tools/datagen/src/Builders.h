// The generator's stages. Each reads its own sources under paths.data, adds its entries and
// records every broken rule in the report; validate() then checks rules that span stages.
#pragma once

#include "DataSet.h"

namespace datagen {

void buildTexts(const Paths& paths, DataSet& out, Report& report);        // texts/, lang, options, resolutions
void buildLevels(const Paths& paths, DataSet& out, Report& report);       // levels/
void buildImages(const Paths& paths, DataSet& out, Report& report);       // art/: images, packs, previews
void buildFonts(const Paths& paths, DataSet& out, Report& report);        // bitmap font strips per family
void buildSounds(const Paths& paths, DataSet& out, Report& report);       // sounds/
// Texts against fonts, frames and packs; entry names and encodings.
void checkAcrossStages(const DataSet& data, Report& report);
// checkAcrossStages, then every picture's rim against the key colour (art::checkKeyFringes).
void validate(const DataSet& data, Report& report);

}  // namespace datagen
