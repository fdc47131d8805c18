// Pictures the game copies onto its key colour before drawing them keyed: a pixel left partly
// transparent blends with the key in the copy and shows as a tinted rim. The generator leaves
// such frames with whole pixels only, and refuses any picture of the archive whose rim is
// blended with the key.
#pragma once

#include <string>

#include "DataSet.h"
#include "art/Paint.h"

namespace datagen::art {

// Makes every pixel whole: one at least half covered becomes opaque in its colour over
// `backdrop`, what the picture is shown on; one less covered becomes transparent.
void settleOnto(cairo_surface_t* s, Rgb backdrop);

// Every PNG of the archive, pack frames one by one, as a keyed draw will see it (a frame the
// game copies onto the key colour as the copy holds it): none may have pixels next to the key
// that are blends of it.
void checkKeyFringes(const DataSet& data, Report& report);

}  // namespace datagen::art
