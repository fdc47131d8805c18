// Tunes as text: a [song] with its order of patterns, [sample] instruments synthesised from the
// [voice] sections after them, and [pattern] sections holding one line of 64 steps per track.
//
// A step is "." (nothing), a note "C-2" / "C#3" (octaves 1..3) played with the track's current
// sample, "C-2:bass" (note and sample), or a sample name alone (played at its base note). Any of
// them may carry one effect: "C-2/C20", "./A04". "|" marks a bar; "%" repeats the bar before.
#pragma once

#include <string>

#include "DataSet.h"
#include "sounds/ModWriter.h"

namespace datagen {

// Problems are recorded against `file`; the module is then incomplete and must not be used.
Module readTune(const std::string& text, const std::string& file, Report& report);

}  // namespace datagen
