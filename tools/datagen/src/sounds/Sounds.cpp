/*
 * Builds every game sound from its text source and then checks the lot. buildSounds goes through
 * kSoundNames and picks the .tune or .sfx source by isTune. It turns the source into module bytes
 * through readTune and writeMod, or into WAV bytes through readEffect, and adds it under "snd/"
 * only when reading it recorded no new problem. checkSounds runs last over every "snd/" entry in
 * out, and that is where sounds with no source are reported.
 */
#include <fstream>
#include <sstream>

#include "Builders.h"
#include "sounds/EffectSource.h"
#include "sounds/ModWriter.h"
#include "sounds/SoundChecks.h"
#include "sounds/TuneSource.h"

namespace datagen {

namespace {

// A file that cannot be opened yields an empty string; the caller checks that it exists first.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Each sound has one source: data/sounds/<name>.sfx for an effect, <name>.tune for music.
void buildSounds(const Paths& paths, DataSet& out, Report& report) {
  const std::filesystem::path folder = paths.data / "sounds";
  for (std::string_view name : kSoundNames) {
    const std::string extension = isTune(name) ? ".tune" : ".sfx";
    const std::filesystem::path source = folder / (std::string(name) + extension);
    if (!std::filesystem::exists(source)) continue;  // reported as a missing sound
    const std::string file = "sounds/" + source.filename().string();
    // Problems are counted first, so a sound is added only if its own reading reported nothing
    // new.
    const size_t problems = report.problems().size();
    const std::string entry = "snd/" + std::string(name) + (isTune(name) ? ".mod" : ".wav");
    if (isTune(name)) {
      const Module module = readTune(readFile(source), file, report);
      // writeMod throws for a module beyond the format's limits, and main catches it and stops the
      // run.
      if (report.problems().size() == problems) out.add(entry, writeMod(module));
    } else {
      Bytes wav = readEffect(readFile(source), file, report);
      if (report.problems().size() == problems) out.add(entry, std::move(wav));
    }
  }
  checkSounds(out, report);
}

}  // namespace datagen
