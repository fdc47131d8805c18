// One layout family: the folder its images live in, the screens it serves and its art sizes.
#pragma once

#include <string>
#include <vector>

#include "art/ArtSource.h"
#include "zelvar/application/ResolutionClasses.h"

namespace datagen::art {

struct Family {
  std::string folder;  // "r240/"
  std::vector<Size> screens;  // every physical screen size served by the folder
  Size largestScreen() const;
  int logicalWidth = 0;
  int logicalHeight = 0;
  int fontHeight = 0;
  int unit = 0;  // pixels per cell
  const ArtSection* art = nullptr;  // sizes from data/art

  zelvar::MenuClass menu() const { return zelvar::menuClass(logicalWidth); }
  zelvar::HudClass hud() const { return zelvar::hudClass(logicalHeight); }
  zelvar::ProgressBarLayout progress() const { return zelvar::progressBarLayout(logicalWidth); }
  Size size(const std::string& key) const { return art->size(key); }
  int number(const std::string& key) const { return art->number(key); }
  // Pixels of a length given in cells, for sizes that follow the unit.
  double px(double cells) const { return cells * unit; }
  int paddleWidth(int step) const;
};

// One family per folder of the shared resolution table; a folder without a section is reported.
std::vector<Family> familiesFrom(const ArtSections& sizes, Report& report);

}  // namespace datagen::art
