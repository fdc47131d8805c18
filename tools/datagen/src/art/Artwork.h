// The painters of every pack and image, one family at a time.
#pragma once

#include <string>

#include "art/Atlas.h"
#include "art/Family.h"

namespace datagen::art {

// What every painter reads: the family's sizes and the palette of data/art.
struct ArtContext {
  const Family& family;
  const ArtSections& palette;
  Report& report;
  // A missing colour is reported and reads as grey.
  Rgb colour(const std::string& section, const std::string& key) const;
  double scale() const { return family.unit / 22.0; }
};

// The game pack, in parts.
void drawCells(const ArtContext& art, FrameList& out);
void drawPaddleAndBalls(const ArtContext& art, FrameList& out);
void drawCapsules(const ArtContext& art, FrameList& out);
void drawEffects(const ArtContext& art, FrameList& out);
void drawCreatures(const ArtContext& art, FrameList& out);

void drawMenuPack(const ArtContext& art, FrameList& out);
void drawPanelPack(const ArtContext& art, FrameList& out);
void drawProgressPack(const ArtContext& art, FrameList& out);
void drawBackPack(const ArtContext& art, FrameList& out);

// Single images: name (without ".png") and picture.
struct SingleImage {
  std::string name;
  Surface image;
};
std::vector<SingleImage> drawSingleImages(const ArtContext& art);

// The paddle body, filling w x h; also shown on the loading and help pictures.
void drawPaddle(cairo_t* cr, double w, double h, Rgb body);

// The game's lettering fitted into the box (x, y, w, h): the splash, the header and the help logo.
void drawLogo(cairo_t* cr, double x, double y, double w, double h, const ArtContext& art);

}  // namespace datagen::art
