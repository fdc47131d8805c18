#pragma once
// The language choice shown once at start-up: the languages in a box over a darkened band of
// the background picture, chosen with the keys or a tap; the choice is stored and the first
// screen of the game follows.
#include <cstdint>

#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DImage.h"
#include "zelvar/application/Game.h"

namespace zelvar {

class LangMenu : public Game {
 public:
  DOBJECT_CLASS_NAME(LangMenu)

  static constexpr int32_t kTextColour = 0x000000;
  static constexpr int32_t kHighlightColour = 0x7381A9;
  static constexpr int32_t kLabelColour = 0xCCCCCC;
  // Black at alpha 160 over the background picture.
  static constexpr int32_t kBackgroundShade = -160;
  // Taps this close to the previous one are ignored.
  static constexpr int64_t kTapGuardMs = 200;

  LangMenu();

  void load() override;
  void release() override;
  void paint(DPtr<DGraphics> graphics) override;
  void tick() override;

  static DPtr<DString> getLanguageName(int32_t index);

  int64_t lastTapTime = 0;
  int32_t rowHeight = 0;
  DPtr<DImage> background;  // null when the data has no "img/back"
  int32_t boxX = 0;
  int32_t boxY = 0;
  int32_t boxWidth = 0;
  int32_t boxHeight = 0;
  DPtr<DString> okLabel;

  // The highlighted row; -1 none.
  static inline int32_t s_touchedRow = -1;

 private:
  void handleTap();
};

// A copy of the image with every line darkened (amount < 0) or lightened (amount > 0) from x0 to
// x1 inclusive by |amount| of alpha; null for a null image.
DPtr<DImage> darkenBand(DPtr<DImage> image, int32_t amount, int32_t x0, int32_t x1);
// Background picture centred on a black screen.
void paintBackground(const DPtr<DGraphics>& g, const DPtr<DImage>& background);

}  // namespace zelvar
