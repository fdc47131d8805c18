// datagen <data folder> <archive to write> <preview folder>
#include <cstdio>
#include <exception>

#include "Builders.h"
#include "ZipWriter.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: datagen <data folder> <archive> <preview folder>\n");
    return 2;
  }
  try {
    // Paths takes the data folder and preview folder; the archive path is used only when writing
    // the zip.
    datagen::Paths paths{argv[1], argv[3]};
    datagen::DataSet data;
    datagen::Report report;
    datagen::buildTexts(paths, data, report);
    datagen::buildLevels(paths, data, report);
    datagen::buildImages(paths, data, report);
    datagen::buildFonts(paths, data, report);
    datagen::buildSounds(paths, data, report);
    // Every stage records into one Report, so all problems from all stages are listed together;
    // the archive is written only if none was found.
    datagen::validate(data, report);
    if (!report.ok()) {
      for (const auto& p : report.problems()) std::fprintf(stderr, "datagen: %s\n", p.c_str());
      return 1;
    }
    datagen::writeZip(data, argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "datagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
