/*
 * Turns an effect's section text into WAV bytes. The first section must be [sound]; its rate, bits
 * and shape are read and unknown keys rejected, then each later [voice] section becomes a Voice.
 * All voices are synthesised together, quantised to the chosen bits and wrapped as a WAV. Problems
 * go to the report while the bytes are still returned, so the caller decides by the report whether
 * to keep them.
 */
#include "sounds/EffectSource.h"

#include <vector>

#include "sounds/SourceText.h"
#include "sounds/Synth.h"
#include "sounds/VoiceRecipe.h"
#include "sounds/WavWriter.h"

namespace datagen {

Bytes readEffect(const std::string& text, const std::string& file, Report& report) {
  const std::vector<SourceSection> sections = parseSections(text, file, report);
  // Empty text or a first section of any other kind yields no bytes at all.
  if (sections.empty() || sections.front().kind != "sound") {
    report.fail(file, "[sound]", "an effect starts with a [sound] section");
    return {};
  }
  SectionReader in(sections.front(), file, report);
  const int rate = static_cast<int>(in.number("rate", 22050, 11025, 22050));
  const int bits = static_cast<int>(in.number("bits", 16, 8, 16));
  // Only 8 and 16 are accepted; any value in between is reported here.
  if (bits != 8 && bits != 16) in.fail("bits", "is 8 or 16");
  const SoundShape shape = readShape(in);
  in.rejectUnknownKeys();

  std::vector<Voice> voices;
  for (size_t i = 1; i < sections.size(); ++i) {
    // A non-voice section is reported and skipped, and the remaining sections are still read.
    if (sections[i].kind != "voice") {
      report.fail(file, atLine(sections[i].line), "after [sound] come only [voice] sections");
      continue;
    }
    SectionReader voiceIn(sections[i], file, report);
    voices.push_back(readVoice(voiceIn));
  }
  if (voices.empty()) report.fail(file, "[voice]", "an effect has at least one voice");
  return wavFile(toPcm(synthesise(voices, shape, rate), bits), rate, bits, 1);
}

}  // namespace datagen
