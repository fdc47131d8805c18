// Synthesiser settings read from a source section: "[voice]" keys and a sound's shape keys.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DataSet.h"
#include "sounds/SourceText.h"
#include "sounds/Synth.h"

namespace datagen {

// Reads the values of one section and records each bad one against the file and line.
class SectionReader {
 public:
  SectionReader(const SourceSection& section, const std::string& file, Report& report)
      : m_section(section), m_file(file), m_report(report) {}

  // The numbers of `key` (count of them between `least` and `most`), or nullopt when absent or bad.
  std::optional<std::vector<double>> numbers(const std::string& key, size_t least, size_t most);
  // One number within [low, high], or `fallback` when absent or bad.
  double number(const std::string& key, double fallback, double low, double high);
  // The text of `key`, or nullopt.
  std::optional<std::string> text(const std::string& key);
  // Records every key of the section that no read asked for: a misspelt key would otherwise be
  // silently ignored.
  void rejectUnknownKeys();

  void fail(const std::string& key, const std::string& rule);
  void failAt(int line, const std::string& rule);
  const SourceSection& section() const { return m_section; }
  const std::string& file() const { return m_file; }

 private:
  const SourceEntry* take(const std::string& key);

  const SourceSection& m_section;
  const std::string& m_file;
  Report& m_report;
  std::set<std::string> m_known;
};

// A pitch: "A4" (440 Hz), "C#3", "Bb2" or a number of Hz.
std::optional<double> pitchHz(const std::string& word);

Voice readVoice(SectionReader& in);
// peak and fade; length only where the caller asks for it.
SoundShape readShape(SectionReader& in);

}  // namespace datagen
