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
void validate(const DataSet& data, Report& report);                       // rules across entries

}  // namespace datagen
